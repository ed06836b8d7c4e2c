// The first heroine's sub-shot: two circles, 75 px below and above her,
// that each gather up to eight child circles while the shot is held and,
// when it is let go, send a ribbon whose strength grows with the children.
#pragma once

#include <cstdint>

#include "player/player_sub_shot.h"
#include "world/task_pools.h"

class PlayerDate;

class PSSCircleSiora : public PlayerSubShot {
 public:
  TASK_POOL_HELPERS(g_PSSCircleSioraList)

  // On a slot of g_PSSCircleSioraList; then Init. Child index 0 is a main
  // circle, 1..8 a child; side 1 is the circle below the heroine.
  PSSCircleSiora(const float* anchorX, const float* anchorY, float power, float span, float rate,
                 std::int32_t childIndex, std::int32_t side);

  // The start state: a main circle waits (state 0), a child engages (1).
  void Init();
  // 0 deletes the circle (a child whose fade has ended), else 1.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  // The y of the heroine's circle on this side.
  float CentreY() const { return side == 1 ? AnchorY() + 75.0f : AnchorY() - 75.0f; }

  ColourRecord glow{};   // the additive pass
  ColourRecord base{};   // the plain pass
  std::int32_t childIndex = 0;
  std::int32_t side = 0;       // 1 below the heroine, 0 above
  std::int32_t pulse = 0;
  std::int32_t pulseStep = 1;
  std::int32_t childCount = 0;
  float orbitAngle = 0.0f;     // a child's place around its circle, tenths of a degree
  float orbitStep = 0.0f;
  std::int32_t stateFrame = 0;  // frames in the state

 private:
  void UpdateMain();
  // 0 once a child's fade has ended.
  int UpdateChild();
  void Release();
  void Orbit();
  // Brightens while it comes up; gathering after 41 frames.
  void ComeUp();
  void Pulse(float glowFactor, float baseFactor, int turn);
};

// The heroine's two circles, made at a stage's start (below her, then
// above her); a pool without a free slot leaves a pointer null.
void MakeSioraCircles(PlayerDate& player);
