/*
 * Turns a list of quads into draw calls in list order, so later quads land on top of earlier ones,
 * and offers small helpers for picking a picture and enlarging a quad.
 */
#include "enemy/enemy_look.h"

#include <algorithm>

#include "core/renderer.h"

void SubmitLook(const LookList& look, DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  if (d == nullptr) return;
  // The device is expected to arrive with inverse source alpha set; a list without additive quads
  // never touches the blend.
  bool additive = false;
  for (int i = 0; i < look.Size(); ++i) {
    const LookQuad& q = look[i];
    if (q.texture == nullptr) continue;
    if (q.additive != additive) {
      additive = q.additive;
      d->SetDestBlend(additive ? plat::Blend::One : plat::Blend::InvSrcAlpha);
    }
    switch (q.how) {
      case LookDraw::Quad:
        DrawQuad(d, resources.sharedQuad, q.texture, q.corners, q.colour, q.flag);
        break;
      case LookDraw::Repeated:
        DrawQuadRepeated(d, resources.sharedQuad, q.texture, q.corners, q.colour, q.flag, q.count);
        break;
      case LookDraw::MirrorV:
        DrawQuadMirrorV(d, resources.sharedQuad, q.texture, q.corners, q.colour, q.flag);
        break;
    }
  }
  if (additive) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

plat::Texture* SeriesFrame(plat::Texture* const* series, int loaded, int k) {
  if (series == nullptr || loaded <= 0) return nullptr;
  // With 5 loaded, k = 7 gives slot 4 and k = -1 gives slot 0.
  return series[std::clamp(k, 0, loaded - 1)];
}

QuadCorners Widen(const QuadCorners& q, float dx, float top, float bottom) {
  QuadCorners w = q;
  // Corners run clockwise from the top left, so 0 and 3 form the left edge.
  w.corner[0].x -= dx;
  w.corner[3].x -= dx;
  w.corner[1].x += dx;
  w.corner[2].x += dx;
  w.corner[0].y -= top;
  w.corner[1].y -= top;
  w.corner[2].y += bottom;
  w.corner[3].y += bottom;
  return w;
}
