#include <algorithm>

#include "core/globals.h"
#include "enemy/bullet_neighbours.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_bullet_classes.h"

namespace {

constexpr std::uint8_t kKindButterfly = 5;

}  // namespace

void BulletSpec::Fire(BulletSpec* steps, int index) {
  const int kind = steps[index].kind;
  switch (kind) {
    case 0:
      if (steps[0].kind == kKindButterfly) SpawnBulletRing(steps, index);
      else MakeStepBullet(0, index, steps);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      MakeStepBullet(kind, index, steps);
      break;
    case kKindButterfly:
      if (index == 0) FireButterflyFromStep(steps, index);
      break;
    case kKindRocketPunch:
      FireRocketPunchFromStep(steps, index);
      break;
    default:
      break;
  }
}

void SpawnBulletRing(BulletSpec* steps, int index) {
  static constexpr int kRingCount[5] = {0, 8, 18, 24, 36};
  const int n = kRingCount[std::clamp(g_Difficulty, 1, 4)];
  const float turn = 360.0f / static_cast<float>(n);
  BulletSpec& next = steps[1];
  for (int i = 0; i < n; ++i) {
    MakeStepBullet(steps[index].kind, index, steps);
    for (int j = 0; j < 2; ++j) {
      if (next.moveShape[j] == kShapeMeander) {
        next.targetX += turn;
        if (next.targetX >= 360.0f) next.targetX -= 360.0f;
      } else if (next.moveShape[j] == kShapeCurve) {
        next.phaseAngle[j] += turn * 10.0f;
        if (next.phaseAngle[j] >= 3600.0f) next.phaseAngle[j] -= 3600.0f;
      }
    }
  }
}
