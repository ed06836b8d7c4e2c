// The stage-4 boss's changes to live bullets: sent back to the field's
// centre (form 1), spun about it (form 3) and pushed off the field.
#include <cmath>

#include "boss/fourth_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_bullet.h"
#include "world/player_date.h"

namespace {

constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 240.0f;
constexpr float kDegrees = 57.2957763671875f;
constexpr float kCos45 = 0.70710677f;

// Every bullet of the list; `fn` may delete the bullet it is given when it
// returns true.
template <class Fn>
void ForEachBullet(TaskList* list, Fn fn) {
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto& b = *static_cast<EnemyBullet*>(it.Next());
    if (fn(b)) it.EraseCurrent();
  }
}

bool InsideWideField(const EnemyBullet& b) { return b.x > -40.0f && b.x <= 680.0f && b.y > -40.0f && b.y <= 520.0f; }

}  // namespace

void FourthBoss::SendBulletsBack() {
  ForEachBullet(g_EBulletTypeAList, [this](EnemyBullet& b) {
    if (!OwnBullet(b, *this)) return false;
    b.steps[1].moveTarget = kTargetPoint;
    b.steps[1].targetX = kCentreX;
    b.steps[1].targetY = kCentreY;
    b.frame = b.steps[1].changeFrame;
    return false;
  });
  ForEachBullet(g_EBulletTypeEList, [this](EnemyBullet& b) {
    if (!OwnBullet(b, *this)) return false;
    // Away from the centre, from where it is.
    b.steps[1].moveTarget = kTargetAngle;
    b.steps[1].targetX = std::atan2(b.y - kCentreY, b.x - kCentreX) * kDegrees;
    b.frame = b.steps[1].changeFrame;
    return false;
  });
  spinSide = 1 - spinSide;
}

void FourthBoss::Swirl() {
  const float sign = spinSide == 1 ? 10.0f : -10.0f;
  ForEachBullet(g_EBulletTypeAList, [&](EnemyBullet& b) {
    if (!WhiteBullet(b)) return false;
    // A curve about the centre through where the bullet stands.
    BulletSpec& s = b.steps[0];
    s.counterClockwise[0] = static_cast<std::uint32_t>(spinSide);
    s.speed = -swirlSpeed;
    const float dx = b.x - kCentreX;
    const float dy = b.y - kCentreY;
    const float d = std::sqrt(dx * dx + dy * dy);
    s.longRadius[0] = s.shortRadius[0] = d / kCos45;
    float start = std::atan2(kCentreY - b.y, kCentreX - b.x) * kDegrees * sign - 1800.0f;
    while (start < 0.0f) start += 3600.0f;
    s.phaseAngle[0] = start;
    s.originX = b.x;
    s.originY = b.y;
    s.moveShape[0] = kShapeCurve;
    s.moveTarget = kTargetAngle;
    s.targetX = 45.0f;
    b.frame = 0;
    b.time = 0.0f;
    b.InitVelocity();
    return false;
  });
  PostBossVoice(26 + static_cast<int>(g_Random.Next() & 1u), 2);
  spinSide = 1 - spinSide;
}

void FourthBoss::Push() {
  if (frame == 1) {
    const Point2f h = HeroinePosition();
    const float dx = h.x - kCentreX;
    const float dy = h.y - kCentreY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A heroine on the centre gives no direction: the push goes right.
    pushDirX = length > 0.0f ? dx / length : 1.0f;
    pushDirY = length > 0.0f ? dy / length : 0.0f;
  }
  bool inside = false;
  ForEachBullet(g_EBulletTypeAList, [&](EnemyBullet& b) {
    if (!WhiteBullet(b)) return false;
    b.steps[0].originX += pushDirX * pushSpeed;
    b.steps[0].originY += pushDirY * pushSpeed;
    inside = inside || InsideWideField(b);
    return false;
  });
  if (inside) return;
  ForEachBullet(g_EBulletTypeAList, [](EnemyBullet& b) { return WhiteBullet(b); });
  if (g_EnemyTypeEList != nullptr) {
    for (Task* t = g_EnemyTypeEList->First(); t != g_EnemyTypeEList->ActiveSentinel(); t = t->next) {
      static_cast<EnemyTask*>(t)->definition->durability = 0.0f;
    }
  }
  EndAction();
}
