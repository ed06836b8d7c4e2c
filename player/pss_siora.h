// The ribbon that the first heroine's circles send out: a glowing band that
// flies along a cubic Bezier curve from the circle to a point 800 px ahead
// of her, trailing a strip of 21 cross-sections, and hurts whatever its
// head touches on the way.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "player/hit_targets.h"
#include "player/player_sub_shot.h"  // ColourRecord
#include "world/task_pools.h"

struct DeviceContext;
struct RenderResources;

namespace plat {
class GraphicsDevice;
class VertexBuffer;
class IndexBuffer;
}  // namespace plat

inline constexpr int kRibbonSections = 21;

class PSSSiora : public Move {
 public:
  TASK_POOL_HELPERS(g_PSSSioraList)

  // On a slot of g_PSSSioraList at (x, y): `damage` before defence, `side`
  // of the circle that sent it (1 below the heroine, 0 above).
  PSSSiora(float x, float y, float damage, std::int32_t side);

  // The first update lays the curve out; 0 once the curve is finished.
  int Update() override;
  // The head's hits over the stage's lists; always 1.
  int PostUpdate() override { return HitTest(); }
  int HitTest();
  // One pass of the head over one target list.
  void HitList(const TargetList& targets);

  // The strip in the plain colour, then additively in the glow colour,
  // through the first of the ribbon vertex buffers and the ribbon indices.
  using Move::Draw;
  void Draw(plat::GraphicsDevice* device, plat::VertexBuffer* const* ribbonVertexBuffers,
            plat::IndexBuffer* ribbonIndexBuffer, int unused);
  void DrawRibbon(plat::VertexBuffer* const* ribbonVertexBuffers, plat::IndexBuffer* ribbonIndexBuffer,
                  plat::GraphicsDevice* device, const ColourRecord& colour) const;

  float halfWidth = 10.0f;
  Point2f previousHead{};
  std::array<QuadCorners, kRibbonSections> sections{};  // newest first; corners 0 and 3 used
  QuadCorners boxCorners{};
  float hitRadius = 5.0f;
  Point2f head{};
  Point2f startPoint{};
  Point2f control1{};
  Point2f control2{};
  Point2f endPoint{};
  float curveT = 0.0f;
  std::int32_t started = 0;  // the hit routines wait for the first update
  float damage = 0.0f;
  std::int32_t side = 0;
  ColourRecord addColour{1.0f, 1.0f, 1.0f, 0.8f};
  ColourRecord colour{0.5f, 0.5f, 0.5f, 0.5f};

 private:
  void Start();
};

// The ribbons' layer of the field: every ribbon of the list, head to tail,
// through the renderer's ribbon buffers.
void DrawPSSSioraPass(TaskList* list, DeviceContext& device, RenderResources& resources);
