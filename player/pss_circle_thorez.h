// The third heroine's sub-shot: a flat cone that opens from her while she
// holds the shot, steered by the direction keys, and strikes once, on the
// frame she lets go, every target whose position lies inside it; each
// target struck gets a thin beam from her through it.
#pragma once

#include <cstdint>

#include "player/hit_targets.h"
#include "player/player_sub_shot.h"
#include "world/task_pools.h"

class PlayerDate;
struct DirectionFlags;

class PSSCircleThorez : public PlayerSubShot {
 public:
  TASK_POOL_HELPERS(g_PSSCircleThorezList)

  // On a slot of g_PSSCircleThorezList, its apex on the heroine; then Init.
  // The direction starts at 0 (along +x).
  PSSCircleThorez(const float* anchorX, const float* anchorY, float power, float span, float rate);

  // The rest state (also at the end of every fade); keeps the direction.
  void Init();
  // States: 0 rest, 2 charging, 4 released (the strike is the hit test's),
  // 5 fading. Always 1.
  int Update() override;
  // The strike on the release frame, if the cone is wide enough; always 1.
  int PostUpdate() override { return HitTest(); }
  int HitTest();
  // One strike over one target list.
  void HitList(const TargetList& targets);
  void Draw(DeviceContext& device, RenderResources& resources) override;

  float coneLength = 1000.0f;
  float coneHalfWidth = 0.0f;
  float coneAngle = 0.0f;  // tenths of a degree; 900 points down the screen
  ColourRecord colour{};
  std::int32_t hitFlag = 0;  // the strike hit something; the fade plays the voice

 private:
  void Fade();
  void Charge();
};

// One frame of steering towards the direction the keys ask for (the cone
// turns away from the pressed direction), 40 tenths at a time; no key, no
// turn. The result lies in 0..3599.
float SteerCone(float angle, const DirectionFlags& keys);

// The point lies inside the quad: on the inner side of all four edges
// (corner k to corner k + 1), edges included.
bool PointInsideEdges(Point2f p, const QuadCorners& quad);

// A beam from the heroine through a struck target: 6 px wide, 1000 long.
class PSSThorez : public Move {
 public:
  TASK_POOL_HELPERS(g_PSSThorezList)

  // On a slot of g_PSSThorezList: from (x0, y0) towards (x1, y1).
  PSSThorez(float x0, float y0, float x1, float y1);

  // 0 on its 41st update.
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  QuadCorners corners{};
  ColourRecord addColour{0.8f, 1.0f, 1.0f, 1.0f};
  ColourRecord colour{0.5f, 0.3f, 0.3f, 0.3f};
};

// The beam's direction in tenths of a degree (0..3599) by the arc cosine
// rule; a target on the start point gives 0.
int BeamAngle(float x0, float y0, float x1, float y1);

// The heroine's cone, made at a stage's start (null when its pool has no
// free slot).
PSSCircleThorez* MakeThorezCircle(PlayerDate& player);
