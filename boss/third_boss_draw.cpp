// The stage-3 boss's picture: one of four poses, nothing while warped out.
#include "boss/third_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"

namespace {

// Per pose: the counter's end, where it goes back to, and whether the pose
// then becomes the waiting one.
struct PoseCycle {
  int end;
  int back;
  bool thenWait;
};
// In the order of Pose, whose value StepPose uses as the index. The attack pose goes back to 10
// instead of 0, so its first picture shows for counters 0 to 9 and the second one then holds.
constexpr PoseCycle kCycles[4] = {{40, 0, false}, {140, 0, true}, {18, 0, false}, {20, 10, false}};

plat::Texture* PosePicture(int pose, int frame) {
  switch (pose) {
    case ThirdBoss::kSummon: return g_Boss3SummonAnchorTextures[frame];
    case ThirdBoss::kWait: return g_BossPartTextures5[frame];
    case ThirdBoss::kAttack: return g_Boss3AttackTextures[frame];
    default: return g_Boss3NormalTextures[frame];
  }
}

}  // namespace

int ThirdBossPoseFrame(int pose, int counter) {
  static constexpr int kNormal[4] = {0, 1, 2, 1};
  static constexpr int kSummon[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 9};
  switch (pose) {
    case ThirdBoss::kSummon: return kSummon[counter / 10];
    case ThirdBoss::kWait: return counter / 6;
    case ThirdBoss::kAttack: return counter / 10;
    default: return kNormal[counter / 10];
  }
}

void ThirdBoss::StepPose() {
  if (warping != 0) return;
  if (pose < kNormal || pose > kAttack) pose = kNormal;
  const PoseCycle& cycle = kCycles[pose];
  // Wrapped before the counter is used, so a count left over from a longer pose is cut to the new
  // pose's range: 139 from the summoning becomes 10 in the attack pose. This keeps
  // ThirdBossPoseFrame inside its tables.
  if (animCounter >= cycle.end || animCounter < 0) {
    animCounter = cycle.back;
    if (cycle.thenWait) pose = kWait;
  }
  shownCounter = animCounter;
  animCounter += g_TimeStep;
}

void StepThirdBossPoses() {
  if (g_ThirdBossList != nullptr) g_ThirdBossList->CallAll(&ThirdBoss::StepPose);
}

void ThirdBoss::Draw(DeviceContext& device, RenderResources& resources) {
  if (warping != 0) return;
  // The counter comes from the last StepPose but the pose is the current one, so a changed pose
  // needs a step before it is drawn.
  const int frame = ThirdBossPoseFrame(pose, shownCounter);
  DrawQuad(device.Get(), resources.sharedQuad, PosePicture(pose, frame), spriteCorners,
           static_cast<std::uint32_t>(definition->colour), facingLeft);
}
