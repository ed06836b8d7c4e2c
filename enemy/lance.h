// The final boss's giant spear. A summon circle opens at its start point,
// squeezed along the flight; after 96 frames the spear slides out of it,
// drawn as a strip that grows column by column, the circle closes and the
// spear flies free until it is far off the screen. While it emerges it
// hurts by the part that is out, afterwards by its head and shaft.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "enemy/enemy_bullet.h"
#include "world/task_pools.h"

class Lance : public EnemyBullet {
 public:
  TASK_POOL_HELPERS(g_LanceList)
  // From the steps of an emitter cell; the spear starts at (px, py).
  Lance(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);

  // The path, whose clock runs only once the circle is open; always 1.
  int Update() override;
  // The spear's shapes and the circle, called after the list's update;
  // 0 once the free spear is far off the screen.
  int MoveLance();
  // While emerging: the outline of the part out so far, and once all of it
  // is out, the circle closes and the spear is out; the frame shows it as it
  // was before this step.
  void StepEmergence();
  // What the frame shows: a pause holds the step, so then the spear as it is.
  std::int32_t ShownState() const;
  // The circle, then the strip while emerging or the whole spear.
  void DrawTrail(DeviceContext& device, RenderResources& resources);

  enum PortalState : std::int32_t { kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3 };
  enum State : std::int32_t { kEmerging = 1, kOut = 2, kFree = 3 };

  float portalPoints[8] = {};
  float portalRed = 1.0f;
  float portalGreen = 1.0f;
  float portalBlue = 1.0f;
  float portalAlpha = 0.0f;
  float portalAlphaStep = 1.0f;
  float portalAngle = 0.0f;
  float portalHalfWidth = 0.0f;
  float portalHalfHeight = 0.0f;
  std::int32_t portalState = kOpening;
  float portalDiagonalAngle = 0.0f;
  float portalRadius = 0.0f;
  float portalX = 0.0f;
  float portalY = 0.0f;
  std::int32_t portalFrame = 0;
  float lanceAngle = 0.0f;  // the heading + 1800, tenths
  float spriteRadius = 0.0f;
  float hitRadius = 0.0f;
  float spriteDiagonalAngle = 0.0f;
  float hitDiagonalAngle = 0.0f;
  float savedSpeed = 0.0f;
  float savedAcceleration = 0.0f;
  std::int32_t lanceState = kEmerging;
  // lanceState as the frame shows it: the frame the spear comes all the way
  // out still shows the strip.
  std::int32_t shownState = kEmerging;
  float segmentLength = 0.0f;
  float travelled = 0.0f;
  QuadCorners outlinePoints{};  // the part out so far while emerging
  QuadCorners hitPoints{};      // the hit rectangle
  QuadCorners headPoints{};     // the head: a triangle, its last point twice

  static constexpr int kColumns = 21;
  // Whole columns out so far, and the column of the strip at index k: held
  // to the strip's columns 0..20.
  int ColumnsOut() const;
  static int StripColumn(int k);
  // The strip's top and bottom point of column k from the sprite corners.
  Point2f StripTop(int k) const;
  Point2f StripBottom(int k) const;

 private:
  void ShapePortal();
};

// A spear on a free slot of g_LanceList; nothing when the pool is full.
Lance* MakeLance(float px, float py, const BulletSpec (&cells)[2], float emitterAngle);
int MoveLance(Task* lance);
// Every spear's emergence one frame on, once a stepped frame after the
// world's update: the heroine is hurt by the outline and the spear flies
// free once the circle has closed, so it moves on whether or not the frame
// is drawn.
void StepLanceEmergences();
void DrawLanceTrailPass(TaskList* list, DeviceContext& device, RenderResources& resources);
