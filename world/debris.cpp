/*
 * Makes pieces of rubble with random size, facing, angle and speed, moves them down until they
 * leave the field, and draws each in its own layer pass.
 */
#include "world/debris.h"

#include <new>

#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/random.h"
#include "core/renderer.h"
#include "world/stage_state.h"

Debris::Debris(float px, float py, int layerIn) : Move(g_DebrisList, px, py), layer(layerIn) {
  // The ranges are 19.2 to 146.2 for the size, 0 to 3598 for the angle and 1.00 to 2.99 pixels per
  // update for the speed. The order of the draws decides which number each field gets.
  size = static_cast<float>(g_Random.Next() & 127u) + 19.2f;
  mirror = static_cast<int>(g_Random.Next() & 1u);
  angle = static_cast<float>(g_Random.Next() % 3599u);
  fallSpeed = static_cast<float>(g_Random.Next() % 200u) * 0.01f + 1.0f;
}

int Debris::Update() {
  // At stage frame 0 the piece stands (not stepped otherwise).
  if (g_StageFrame != 0) y += fallSpeed;
  RotatedQuadCorners(x, y, points, 0.0f, size, angle);  // the piece does not turn
  // Returning 0 ends the piece once its centre is below 550.
  return y > 550.0f ? 0 : 1;
}

void Debris::DrawLayer(DeviceContext& device, RenderResources& resources, int layerNumber) const {
  if (layerNumber != layer) return;
  DrawQuadPoints(device.Get(), resources.sharedQuad, g_DebrisTexture, points, 0xFFFFFFFFu, mirror);
}

void MakeDebris(float x, float y, int layer) {
  if (g_DebrisList == nullptr) return;
  if (void* slot = Debris::PoolTake()) new (slot) Debris(x, y, layer);
}
