// The stage-3 boss's warps: out to a point drawn among the difficulty's,
// markers at the half-way frame, back in at the point.
#include <algorithm>
#include <array>

#include "boss/boss_forms.h"
#include "boss/third_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "world/record_stores.h"
#include "world/stage_state.h"

namespace {

constexpr std::array<Point2f, 9> kWarpPoints{{{550.0f, 80.0f},
                                              {550.0f, 400.0f},
                                              {90.0f, 80.0f},
                                              {90.0f, 400.0f},
                                              {320.0f, 240.0f},
                                              {320.0f, 80.0f},
                                              {320.0f, 400.0f},
                                              {90.0f, 240.0f},
                                              {550.0f, 240.0f}}};
constexpr int kWarpChannel = 25;
constexpr float kOffField = -60.0f;
constexpr int kCallDelay = 240;

// The difficulty as a table index 0..3: a value from outside (a replay's
// header) never reaches past the tables or leaves too few points to draw
// distinct ones from.
int Level(int difficulty) { return std::clamp(difficulty, 1, 4) - 1; }

// `n` distinct points other than `exclude`, drawn from g_EnemyRandom among
// the difficulty's; every draw is taken, also the ones drawn again.
template <class Fn>
void OtherPoints(int n, int exclude, Fn each) {
  const auto range = static_cast<std::uint32_t>(ThirdBossWarpPointCount(g_Difficulty));
  n = std::min(n, static_cast<int>(range) - 1);
  std::array<int, 9> chosen{};
  for (int i = 0; i < n; ++i) {
    int p = 0;
    bool taken = true;
    while (taken) {
      p = static_cast<int>(g_EnemyRandom.Next() % range);
      taken = p == exclude || std::find(chosen.begin(), chosen.begin() + i, p) != chosen.begin() + i;
    }
    chosen[static_cast<std::size_t>(i)] = p;
    each(p);
  }
}

}  // namespace

Point2f ThirdBossWarpPoint(int index) { return kWarpPoints[static_cast<std::size_t>(std::clamp(index, 0, 8))]; }

int ThirdBossWarpPointCount(int difficulty) {
  static constexpr int kCounts[4] = {5, 7, 9, 9};
  return kCounts[Level(difficulty)];
}

int ThirdBossCalledEnemies(int difficulty) {
  static constexpr int kCalled[4] = {0, 2, 4, 5};
  return kCalled[Level(difficulty)];
}

int ThirdBossDecoys(int difficulty) {
  static constexpr int kDecoys[4] = {1, 3, 4, 5};
  return kDecoys[Level(difficulty)];
}

int ThirdBossCalledRecord(int point) {
  switch (point) {
    case 0:
    case 2:
    case 5:
      return 2;
    case 1:
    case 3:
    case 6:
      return 4;
    default:
      return 3;
  }
}

void ThirdBoss::Warp(int framesLeft) {
  if (warping == 0) {
    savedHitSize = {hitHalfWidth, hitHalfHeight};
    warping = 1;
    hitHalfWidth = hitHalfHeight = 0.0f;
    // The engine carries on placing it, off the field.
    definition->startX = kOffField;
    definition->startY = kOffField;
    PostBossEffect(kWarpChannel);
    if (timerRunning != 0 && battleReady != 0) PostRandomBossVoice(15, 2);
    warpPoint = static_cast<int>(g_EnemyRandom.Next() % static_cast<std::uint32_t>(ThirdBossWarpPointCount(g_Difficulty)));
    warpTarget = ThirdBossWarpPoint(warpPoint);
    g_BossServices.warp(x, y, 1, halfWidth, halfHeight, 0, 5, warpTarget.x, warpTarget.y);
    if (form == 2) CallEnemies();
    return;
  }
  if (framesLeft == 121) {
    PostBossEffect(kWarpChannel);
    if (form == 1) ShowDecoys();
    return;
  }
  hitHalfWidth = savedHitSize[0];
  hitHalfHeight = savedHitSize[1];
  warping = 0;
  definition->startX = x = warpTarget.x;
  definition->startY = y = warpTarget.y;
  hitCentre = {x, y};
  spriteCorners = RectCorners(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
  hitCorners = RectCorners(x - hitHalfWidth, x + hitHalfWidth, y - hitHalfHeight, y + hitHalfHeight);
}

void ThirdBoss::CallEnemies() {
  OtherPoints(ThirdBossCalledEnemies(g_Difficulty), warpPoint, [](int p) {
    const Enemy* registered = RegisteredRecord(ThirdBossCalledRecord(p));
    const int index = FindFreeChildRecord();
    if (registered == nullptr || index < 0) return;
    Enemy& child = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
    child = *registered;
    const Point2f at = ThirdBossWarpPoint(p);
    child.startX = at.x;
    child.startY = at.y;
    child.inUse = 1;
    // The spawner makes it then.
    child.spawnTime = g_StageFrame + kCallDelay;
  });
}

void ThirdBoss::ShowDecoys() {
  OtherPoints(ThirdBossDecoys(g_Difficulty), warpPoint, [this](int p) {
    const Point2f at = ThirdBossWarpPoint(p);
    g_BossServices.warp(at.x, at.y, 1, halfWidth, halfHeight, 2, 6, 0.0f, 0.0f);
  });
}
