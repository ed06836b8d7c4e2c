// The stage-6 boss's beam patterns: each acts on the frame that emitter
// cell 8 of the running action names, and single shots move that frame on.
#include <new>

#include "boss/sixth_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_task.h"
#include "enemy/lmd.h"
#include "world/player_date.h"

namespace {

// With the points 180 straight above and below, the offsets (155.88, 90) put all six corners at
// the same distance from the centre: 155.88² + 90² = 180².
constexpr float kHexagonX = 155.884572f;  // 180 sin 60
constexpr float kHexagonY = 90.0f;
constexpr float kHexagonRadius = 180.0f;

// Hands out raw storage, not a built beam: the caller must test for null and then construct the
// LMD in place. On null the beam is simply left out.
LMD* TakeBeamSlot() {
  if (g_LMDList == nullptr) return nullptr;
  return static_cast<LMD*>(LMD::PoolTake());
}

void Beam(float x, float y, int summon = 0) {
  if (void* slot = TakeBeamSlot()) ::new (slot) LMD(x, y, summon);
}

// A beam somewhere in quadrant q (0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right); the place is drawn only when the beam got its slot.
void QuadrantBeam(int q) {
  void* slot = TakeBeamSlot();
  if (slot == nullptr) return;
  // y is drawn before x, so swapping these lines would change where beams land for a given seed.
  // In quadrant 3, draws of 100 and 50 give the point (370, 340).
  float y = static_cast<float>(g_EnemyRandom.Next() % 240u);
  float x = static_cast<float>(g_EnemyRandom.Next() % 320u);
  if (q >= 2) y += 240.0f;
  if (q == 1 || q == 3) x += 320.0f;
  ::new (slot) LMD(x, y, 0);
}

}  // namespace

float SixthBossGridSpacing(int difficulty) {
  switch (difficulty) {
    case 1: return 281.6f;
    case 2: return 224.0f;
    case 3: return 153.6f;
    case 4: return 85.333336f;
    default: return 128.0f;
  }
}

void SixthBoss::LmdStrike(int volley) {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // The test is for equality, so a frame that is skipped fires nothing. The volley branch below
  // leaves the time and count as they are; the single shot rewrites both in the record. With time
  // 40, interval 20 and count 3, it fires on frames 40, 60 and 80.
  if (e.fireTime[a][8] != frame) return;
  const Point2f h = HeroineHitCentre();
  if (volley != 0) {
    switch (g_Difficulty) {
      case 2:
        QuadrantBeam(static_cast<int>(g_EnemyRandom.Next() & 3u));
        break;
      case 3:
        // Either draw picks two diagonally opposite quadrants.
        if ((g_EnemyRandom.Next() & 1u) != 0) {
          QuadrantBeam(1);
          QuadrantBeam(2);
        } else {
          QuadrantBeam(0);
          QuadrantBeam(3);
        }
        break;
      case 4:
        for (int q = 0; q < 4; ++q) QuadrantBeam(q);
        break;
      default:
        break;
    }
    Beam(h.x, h.y);
    return;
  }
  if (e.bulletCount[a][8] <= 0) return;
  Beam(h.x, h.y);
  e.bulletCount[a][8] = static_cast<std::int16_t>(e.bulletCount[a][8] - 1);
  e.fireTime[a][8] += e.burstInterval[a][8];
}

void SixthBoss::LmdHexagon() {
  const auto a = static_cast<std::size_t>(action);
  if (definition->fireTime[a][8] != frame) return;
  // Around a point on the side away from the boss; its centre summons.
  const float x0 = x > 340.0f ? 60.0f : 580.0f;
  const float y0 = y;
  // Made first, so the summoning beam gets its slot ahead of the corners when few are left.
  Beam(x0, y0, 1);
  const float r = kHexagonRadius;
  switch (g_Difficulty) {
    case 2:
      Beam(x0, y0 - r);
      Beam(x0, y0 + r);
      break;
    case 3:
      Beam(x0, y0 - r);
      Beam(x0, y0 + r);
      // Either pair is opposite across the centre, so the pattern stays symmetric with four of the
      // six corners.
      if ((g_EnemyRandom.Next() & 1u) != 0) {
        Beam(x0 + kHexagonX, y0 + kHexagonY);
        Beam(x0 - kHexagonX, y0 - kHexagonY);
      } else {
        Beam(x0 + kHexagonX, y0 - kHexagonY);
        Beam(x0 - kHexagonX, y0 + kHexagonY);
      }
      break;
    case 4:
      Beam(x0, y0 - r);
      Beam(x0, y0 + r);
      Beam(x0 + kHexagonX, y0 - kHexagonY);
      Beam(x0 + kHexagonX, y0 + kHexagonY);
      Beam(x0 - kHexagonX, y0 - kHexagonY);
      Beam(x0 - kHexagonX, y0 + kHexagonY);
      break;
    default:
      break;
  }
}

void SixthBoss::LmdGrid(int cross) {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (e.fireTime[a][8] != frame) return;
  const float d = SixthBossGridSpacing(g_Difficulty);
  const Point2f h = HeroineHitCentre();
  if (cross != 0) {
    // Each arm starts on the centre, so four beams stand there.
    float p = h.y;
    // With h.y = 240 and a spacing of 153.6, this arm stands at 240 and 393.6 and stops at 547.2.
    do { Beam(h.x, p); p += d; } while (p <= 528.0f);
    p = h.y;
    do { Beam(h.x, p); p -= d; } while (p >= -48.0f);
    p = h.x;
    do { Beam(p, h.y); p += d; } while (p <= 688.0f);
    p = h.x;
    do { Beam(p, h.y); p -= d; } while (p >= -48.0f);
    return;
  }
  if (e.bulletCount[a][8] <= 0) return;
  float p = 0.0f;
  // The flag outlives the call, so successive volleys alternate between a line through the
  // heroine's x and one through her y.
  if (gridColumn != 0) {
    for (; p <= 640.0f; p += d) Beam(h.x, p);
    gridColumn = 0;
  } else {
    for (; p <= 640.0f; p += d) Beam(p, h.y);
    gridColumn = 1;
  }
  e.bulletCount[a][8] = static_cast<std::int16_t>(e.bulletCount[a][8] - 1);
  e.fireTime[a][8] += e.burstInterval[a][8];
}

void SixthBoss::LmdRing() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (e.fireTime[a][8] != frame) return;
  float step = 0.0f;
  switch (g_Difficulty) {
    case 1: step = 200.0f; break;
    case 2: step = 150.0f; break;
    case 3: step = 100.0f; break;
    case 4: step = 50.0f; break;
    default: break;
  }
  // The first ring, at count 0, has radius 50; on difficulty 3 the next are 150 and 250.
  const float r = lmdRingCount * step + 50.0f;
  const int n = e.warpCount[a][8];
  // Guards the division; with no beams the time and ring count still move on.
  if (n > 0) {
    // Angles are in tenths of a degree: 12 beams stand 300 apart, which is 30 degrees.
    const float turn = 3600.0f / static_cast<float>(n);
    float theta = 0.0f;
    for (int i = 0; i < n; ++i) {
      Beam(x + r * CosTenths(theta), y + r * SinTenths(theta));
      theta += turn;
    }
  }
  // No shot count is used up here, so rings go on at each interval while the action lasts.
  e.fireTime[a][8] += e.burstInterval[a][8];
  lmdRingCount += 1.0f;
}
