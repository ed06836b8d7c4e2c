// The heroine collects the items that reach her hit box and draws in
// those that come within 32 px of it.
#include "player/list_walk.h"
#include "player/player_task.h"
#include "sound/sound_manager.h"
#include "world/items.h"

namespace {

constexpr float kMagnetReach = 32.0f;

// The item's quad reaches the box grown by `margin`: horizontally it
// overlaps, vertically it must span the whole box.
bool Reaches(const QuadCorners& q, const float* box, float margin) {
  return q.corner[1].x >= box[0] - margin && q.corner[0].x <= box[1] + margin &&
         q.corner[1].y <= box[2] + margin && q.corner[2].y >= box[3] - margin;
}

}  // namespace

void PlayerTask::PickUpItems(TaskList* list, std::uint8_t kind) {
  PlayerDate& p = *player;
  WalkList<Item>(list, [&p, kind](Item& item, TaskIter& it) {
    if (!Reaches(item.quad, p.hitBox, 0.0f)) {
      if (Reaches(item.quad, p.hitBox, kMagnetReach)) item.homing = 1;
      return false;
    }
    switch (kind) {
      case 0:
        p.pendingPoints += static_cast<std::int32_t>(item.value);
        PostEffectRequest(14, 1);
        break;
      case 1:
      case 2:
        p.arsMagnaGauge += item.value;
        if (p.arsMagnaGauge > 100.0f) p.arsMagnaGauge = 100.0f;
        PostEffectRequest(14, 1);
        break;
      case 4:
      case 5:
        // Card progress was granted when the item was made.
        PostEffectRequest(15, 1);
        break;
      default:
        break;
    }
    it.EraseCurrent();
    return false;
  });
}
