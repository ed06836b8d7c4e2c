// The second heroine's sub-shot: a large turning magic circle that grows
// around her while she holds the shot and, when she lets go, stays where
// she was as a red circle that hurts everything inside it on every frame
// while it fades.
#pragma once

#include <cstdint>

#include "player/hit_targets.h"
#include "player/player_sub_shot.h"
#include "world/task_pools.h"

class PlayerDate;

class PSSCircleLapis : public PlayerSubShot {
 public:
  TASK_POOL_HELPERS(g_PSSCircleLapisList)

  // On a slot of g_PSSCircleLapisList, following the heroine; then Init.
  PSSCircleLapis(const float* anchorX, const float* anchorY, float power, float span, float rate);

  // The rest state (also at the end of every fade).
  void Init();
  // States: 0 rest, 2 charging, 3 released (one update), 4 active,
  // 5 fading without effect. Always 1.
  int Update() override;
  // The active circle's hits over the stage's lists; always 1.
  int PostUpdate() override { return HitTest(); }
  int HitTest();
  // One pass of the circle over one target list.
  void HitList(const TargetList& targets);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The heroine was hit: the circle goes to her and fades.
  void Dismiss();

  float hitRadius = 0.0f;  // the touch circle; grows to 260 while charging
  ColourRecord addColour{};
  ColourRecord colour{};
  std::int32_t pulse = 0;
  std::int32_t pulseStep = 1;
  float fadeStep = 0.0f;

 private:
  void Spin();
  void PlaceQuads(float cx, float cy);
  void PulseStep();
};

// The heroine's circle, made at a stage's start (null when its pool has no
// free slot).
PSSCircleLapis* MakeLapisCircle(PlayerDate& player);

// The drawn square of the circle around (cx, cy): corners at `radius` from
// the centre at the spin angle plus 2250, 3150, 450 and 1350 tenths.
QuadCorners SpunSquare(float cx, float cy, float spinAngle, float radius);
