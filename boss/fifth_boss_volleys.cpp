// Form 2's missile volleys: marks spread outward from the heroine, then an
// armed missile at each mark with a swarm of followers around it.
#include <new>

#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "core/globals.h"
#include "core/random.h"
#include "world/player_date.h"

namespace {

// Fixed emitter slot in each per-action array of the record. Marks and missiles both read it, so
// the count, speed, interval and fire time of a volley all belong together here.
constexpr std::size_t kCell = 8;
constexpr int kMissileChannelAction3 = 27;
constexpr int kMissileChannelOther = 28;

std::uint32_t Roll() { return g_EnemyRandom.Next(); }

// Difficulty 1 to 4 gives 2, 4, 6 or 8 followers; a value outside that range gives none.
int FollowersFor(int difficulty) { return difficulty >= 1 && difficulty <= 4 ? 2 * difficulty : 0; }

// A missile on a free slot; the side is drawn only when there is one.
void Launch(float x, float y, const Enemy& e, std::size_t a, float tx, float ty, int armed) {
  if (g_MissileList == nullptr) return;
  void* slot = Missile::PoolTake();
  if (slot == nullptr) return;
  const int side = static_cast<int>(Roll() & 1u);
  ::new (slot) Missile(x, y, e.bulletAttack[a][kCell], e.bulletSpeed[a][kCell], e.bulletAcceleration[a][kCell], tx,
                       ty, side, armed);
}

}  // namespace

// The record's bullet count is the state between calls: each mark takes one off it, and at 0 no
// more marks are placed. Because the distance grows with the count, later marks land nearer, and
// the one placed at count 1 sits on the heroine herself.
void FifthBoss::PlaceMissileTargets() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (frame != nextTargetTime || e.bulletCount[a][kCell] < 1) return;
  const Point2f h = HeroinePosition();
  for (int k = 0; k < e.fanCount[a][kCell] && e.bulletCount[a][kCell] > 0; ++k) {
    const int c = e.bulletCount[a][kCell];
    // More than 300 marks would leave no room between two rings: one pixel.
    const float u = targetTotal > 0 && targetTotal <= 300 ? 300.0f / static_cast<float>(targetTotal) : 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    if (c != 1) {
      // With targetTotal 10, u is 30, so count 4 gives dx 90 to 119 and dy 0 to 119 before the
      // signs. u never drops below 1, which keeps the modulo from dividing by zero.
      dx = static_cast<float>(Roll() % static_cast<std::uint32_t>(u)) + u * static_cast<float>(c - 1);
      if ((Roll() & 1u) != 0) dx = -dx;
      // An offset that would leave the field is mirrored: heroine at x 600 with dx 90 would reach
      // 690, so the mark goes to 510.
      if (h.x + dx < 0.0f || h.x + dx > 639.0f) dx = -dx;
      const auto spread = static_cast<std::uint32_t>(u * static_cast<float>(c));
      dy = static_cast<float>(Roll() % (spread < 1u ? 1u : spread));
      if ((Roll() & 1u) != 0) dy = -dy;
      if (h.y + dy < 0.0f || h.y + dy > 479.0f) dy = -dy;
    }
    NewMissileTarget(h.x + dx, h.y + dy);
    e.bulletCount[a][kCell] = static_cast<std::int16_t>(c - 1);
  }
  // Without an interval nextTargetTime stays put, and the equality test above does not match again
  // as the clock runs on.
  if (e.burstInterval[a][kCell] > 0) nextTargetTime += e.burstInterval[a][kCell];
}

void FifthBoss::LaunchMissiles() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (frame != e.fireTime[a][kCell]) return;
  int left = e.fanCount[a][kCell];
  if (g_MissileTargetList != nullptr) {
    for (Task* t = g_MissileTargetList->First(); t != g_MissileTargetList->ActiveSentinel() && left > 0; t = t->next) {
      auto& mark = *static_cast<MissileTarget*>(t);
      // Marks already used by an earlier volley are passed over and do not count against this
      // volley's limit.
      if (mark.targetState != kMarkAppearing) continue;
      --left;
      e.bulletTargetX[a][kCell] = mark.x;
      e.bulletTargetY[a][kCell] = mark.y;
      PostBossEffect(action == 3 ? kMissileChannelAction3 : kMissileChannelOther);
      Launch(x, y, e, a, mark.x, mark.y, 1);
      for (int i = FollowersFor(g_Difficulty); i > 0; --i) {
        // Followers aim up to 49 pixels from the mark on either axis. Size and sign are separate
        // draws from one shared generator, so reordering them changes every later roll.
        float ox = static_cast<float>(Roll() % 50u);
        if ((Roll() & 1u) != 0) ox = -ox;
        float oy = static_cast<float>(Roll() % 50u);
        if ((Roll() & 1u) != 0) oy = -oy;
        Launch(x, y, e, a, mark.x + ox, mark.y + oy, 0);
      }
      mark.targetState = kMarkFading;
    }
  }
  if (e.burstInterval[a][kCell] > 0) e.fireTime[a][kCell] += e.burstInterval[a][kCell];
}
