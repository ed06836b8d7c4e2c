/*
 * Moves and draws a spear that slides out of a summoning circle, using two state variables that
 * drive each other. Update advances the path and its clock, MoveLance then derives the sprite, hit
 * and head shapes and steps the circle, and StepEmergence cuts the outline from those corners, so
 * they run in that order. The opened circle releases the held speed, the spear being fully out
 * starts the circle closing, and the closed circle sets the spear free. DrawTrail changes none of
 * this progress; it only refills portalPoints as working space.
 */
#include "enemy/lance.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/enemy_task.h"

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr std::uint8_t kLanceKind = 7;
constexpr int kOpeningFrames = 96;
constexpr int kOpenFrames = 2000;
constexpr int kClosingFrames = 16;

// Half diagonal and diagonal angle (tenths) of a rectangle of half sizes
// w, h; a rectangle of no size has angle 0.
void Diagonal(float w, float h, float& radius, float& angle) {
  radius = std::sqrt(w * w + h * h);
  // Dividing both sides by the radius leaves the angle unchanged: 128 by 64 gives a radius of
  // about 143.1 and an angle of about 266. The zero test avoids 0/0, which would give NaN.
  angle = radius == 0.0f ? 0.0f : std::atan2(h / radius, w / radius) * kDegreesPerRadian * 10.0f;
}

// A single turn is enough because the largest step added per call is 225 tenths.
void WrapPortalAngle(float& a) {
  if (a > 3600.0f) a -= 3600.0f;
  if (a < 0.0f) a += 3600.0f;
}

}  // namespace

Lance::Lance(float px, float py, const BulletSpec (&cells)[2], float emitterAngle) : EnemyBullet(g_LanceList, px, py) {
  // Later changes to speed and origin are made to the spear's own steps, not to the caller's
  // cells.
  steps[0] = cells[0];
  steps[1] = cells[1];
  angleOffset = emitterAngle;
  steps[0].kind = kLanceKind;
  steps[0].originX = px;
  steps[0].originY = py;
  splitFrame = steps[0].splitTime;

  const float s = steps[0].size;
  halfWidth = 128.0f * s;
  halfHeight = 64.0f * s;
  hitHalfWidth = 98.0f * s;
  hitHalfHeight = 4.0f * s;
  InitVelocity();

  // The spear waits in the circle until it has opened.
  savedSpeed = steps[0].speed;
  savedAcceleration = steps[0].acceleration;
  steps[0].speed = 0.0f;
  steps[0].acceleration = 0.0f;

  // atan2 gives -1800 to 1800 tenths, so adding 1800 leaves only the top end to wrap: flight along
  // -x gives 3600, which becomes 0.
  lanceAngle = std::atan2(dirY, dirX) * kDegreesPerRadian * 10.0f + 1800.0f;
  if (lanceAngle >= 3600.0f) lanceAngle -= 3600.0f;
  Diagonal(halfWidth, halfHeight, spriteRadius, spriteDiagonalAngle);
  Diagonal(hitHalfWidth, hitHalfHeight, hitRadius, hitDiagonalAngle);

  segmentLength = halfWidth * 2.0f / static_cast<float>(kColumns);
  travelled = 0.0f;
  portalFrame = 0;
  portalX = px;
  portalY = py;

  // The spear's centre starts half a spear behind the circle.
  steps[0].originX -= halfWidth * dirX;
  steps[0].originY -= halfWidth * dirY;
  // At size 1, flying along +x from x = 100, the centre starts at -28 and the tip, 128 ahead, lies
  // on the circle's centre. Putting all four corners on one point gives the outline no area yet.
  for (Point2f& p : outlinePoints.corner) p = {steps[0].originX, steps[0].originY};
  lanceState = kEmerging;
}

int Lance::Update() {
  prevPos = {x, y};
  MoveOnStep();
  // MoveLance opens the circle after this call, so the clock first ticks on the following Update.
  // With a time step of 0 the time sits half a frame on: frame 10 gives 10.5.
  if (portalState > kOpening) {
    frame += g_TimeStep;
    time = static_cast<float>(frame) + (g_TimeStep == 0 ? 0.5f : 0.0f);
  }
  return 1;
}

void Lance::ShapePortal() {
  portalHalfWidth = portalHalfHeight / 2.0f;
  Diagonal(portalHalfWidth, portalHalfHeight, portalRadius, portalDiagonalAngle);
}

int Lance::MoveLance() {
  const BulletSpec& s = steps[0];
  if (lanceState == kEmerging) {
    // Distance covered since the circle opened, by s = vt + at²/2; ColumnsOut turns it into
    // columns. Speed 4 at time 10 gives 40.
    travelled = s.speed * time + s.acceleration * 0.5f * time * time;
  } else if (lanceState == kFree && (x >= 839.0f || x <= -200.0f || y >= 679.0f || y <= -200.0f)) {
    return 0;
  }
  RotatedRectCorners(x, y, corners, lanceAngle, 0.0f, spriteRadius, spriteDiagonalAngle);
  RotatedRectCorners(x, y, hitPoints, lanceAngle, 0.0f, hitRadius, hitDiagonalAngle);

  // The head lies ahead of the centre (the angle points backwards).
  static constexpr Point2f kHead[4] = {{-38.0f, -25.0f}, {-38.0f, 25.0f}, {-110.0f, 0.0f}, {-110.0f, 0.0f}};
  const float c = CosTenths(lanceAngle);
  const float sn = SinTenths(lanceAngle);
  for (int i = 0; i < 4; ++i) {
    headPoints.corner[i] = {x + c * kHead[i].x - sn * kHead[i].y, y + sn * kHead[i].x + c * kHead[i].y};
  }

  // The circle counts every call, whatever the time step.
  switch (portalState) {
    case kOpening:
      // 96 steps of 4/3 bring the half height to 128, and 96 turns of 37.5 tenths make one full
      // revolution.
      portalHalfHeight += 1.3333334f;
      ShapePortal();
      portalAngle += 37.5f;
      if (portalAlpha < 0.7f) portalAlpha += 0.015625f;
      portalFrame += 1;
      if (portalFrame == kOpeningFrames) {
        portalState = kOpen;
        portalFrame = 0;
        steps[0].speed = savedSpeed;
        steps[0].acceleration = savedAcceleration;
      }
      break;
    case kOpen:
      portalAngle += 5.0f;
      if (g_TimeStep != 0) portalAlpha += portalAlphaStep / 80.0f;
      // Testing the sign as well as the limit flips the step once per crossing; otherwise an alpha
      // still outside the band would flip it back on the next call.
      if ((portalAlpha > 0.9f && portalAlphaStep > 0.0f) || (portalAlpha < 0.6f && portalAlphaStep < 0.0f)) {
        portalAlphaStep = -portalAlphaStep;
      }
      portalFrame += 1;
      if (portalFrame == kOpenFrames) {
        // The timeout also covers a spear that never comes out, for instance one with no speed: it
        // still reaches kFree when the circle has closed.
        portalState = kClosing;
        portalFrame = 0;
      }
      break;
    case kClosing:
      // 16 steps of 8 undo the 128 gained while opening, so the circle shrinks to nothing just as
      // it closes.
      portalHalfHeight -= 8.0f;
      ShapePortal();
      portalAngle += 225.0f;
      if (portalAlpha > 0.0f) portalAlpha -= 0.0625f;
      portalFrame += 1;
      if (portalFrame == kClosingFrames) {
        portalState = kClosed;
        lanceState = kFree;
      }
      break;
    default:
      break;
  }
  WrapPortalAngle(portalAngle);
  return 1;
}

void Lance::StepEmergence() {
  shownState = lanceState;
  if (lanceState != kEmerging) return;
  // With n = 0 the outline collapses to a line from the top of column 0 to the bottom of column 1,
  // so it encloses no area.
  const int n = ColumnsOut();
  // The part out so far; its columns stay on the strip.
  outlinePoints = {{StripTop(0), StripTop(StripColumn(n)), StripBottom(StripColumn(n + 1)), StripBottom(1)}};
  if (n >= kColumns) {
    portalState = kClosing;
    // kClosing compares its count with 16 by equality, so a count left over from kOpen, such as
    // 60, would never match.
    portalFrame = 0;
    lanceState = kOut;
  }
}

// StepEmergence does not run in a pause, so shownState could stay one step behind and keep the
// strip on screen after the spear is out.
std::int32_t Lance::ShownState() const { return g_Paused != 0 ? lanceState : shownState; }

void StepLanceEmergences() {
  if (g_LanceList != nullptr) g_LanceList->CallAll(&Lance::StepEmergence);
}

int Lance::ColumnsOut() const {
  // The negated test also turns a NaN distance into 0, and a spear of size 0 never reaches the
  // division. The cap keeps the cast within int range; results above 20 are left for StripColumn
  // to clamp. At size 1, 40 / 12.19 gives 3.
  if (!(travelled > 0.0f) || segmentLength <= 0.0f) return 0;
  const float n = travelled / segmentLength;
  return n >= 1000.0f ? 1000 : static_cast<int>(n);
}

int Lance::StripColumn(int k) { return std::clamp(k, 0, kColumns - 1); }

// Column 0 is the tip, because lanceAngle points backwards and so puts corner 0 in front. Taking
// ey from the lower edge works because opposite edges of the rectangle are parallel.
Point2f Lance::StripTop(int k) const {
  const Point2f* q = corners.corner;
  const float ex = (q[1].x - q[0].x) / static_cast<float>(kColumns);
  const float ey = (q[2].y - q[3].y) / static_cast<float>(kColumns);
  return {q[0].x + static_cast<float>(k) * ex, q[0].y + static_cast<float>(k) * ey};
}

Point2f Lance::StripBottom(int k) const {
  const Point2f* q = corners.corner;
  const float ex = (q[1].x - q[0].x) / static_cast<float>(kColumns);
  const float ey = (q[2].y - q[3].y) / static_cast<float>(kColumns);
  return {q[3].x + static_cast<float>(k) * ex, q[3].y + static_cast<float>(k) * ey};
}

void Lance::DrawTrail(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  if (portalState < kClosed) {
    // The circle is drawn square into the scratch target, then laid on the
    // field squeezed along the flight.
    plat::Surface* scratch = resources.target128Surface[0];
    if (d != nullptr && scratch != nullptr && resources.backBuffer != nullptr) {
      plat::Surface* scene = d->GetRenderTarget();
      d->SetRenderTarget(scratch);
      // With blending off, the quad's zero alpha overwrites the old contents instead of leaving
      // them visible.
      d->SetAlphaBlendEnable(false);
      DrawFullScreenQuad(d, quad, nullptr, 0x00FFFFFFu);
      d->SetAlphaBlendEnable(true);
      float angle = portalAngle;
      RotatedQuadCornersOffset(64.0f, 64.0f, portalPoints, angle, 0.0f, portalRadius * 0.5f);
      DrawSummonCircle(d, quad, portalPoints);
      d->SetRenderTarget(scene);
      if (scene != nullptr) scene->Release();
    }
    // portalPoints held the scratch target's coordinates until here and must be refilled with
    // field positions.
    RotatedRectCorners(portalX, portalY, portalPoints, lanceAngle, 0.0f, portalRadius, portalDiagonalAngle);
    if (d != nullptr) {
      d->SetDestBlend(plat::Blend::One);
      DrawQuadRepeatedPlain(d, quad, resources.target128[0], portalPoints,
                            PackArgb(portalRed, portalGreen, portalBlue, portalAlpha), 1);
      // Additive blending is for the circle only; the spear drawn next needs the normal blend
      // back.
      d->SetDestBlend(plat::Blend::InvSrcAlpha);
    }
  }
  if (ShownState() == kEmerging) {
    const int n = ColumnsOut();
    const int shown = StripColumn(n);
    plat::VertexBuffer* strip = resources.smallRibbons[0];
    void* data = nullptr;
    if (d != nullptr && strip != nullptr && resources.smallRibbonIndices != nullptr && strip->Lock(0, 0, &data) &&
        data != nullptr) {
      auto* v = static_cast<ScreenVertex*>(data);
      const auto sx = static_cast<float>(g_ShakeOffsetX);
      const auto sy = static_cast<float>(g_ShakeOffsetY);
      for (int k = 0; k < kColumns; ++k) {
        // Columns not yet out repeat the last one that is.
        const int col = std::min(k, shown);
        const Point2f t = StripTop(col);
        const Point2f b = StripBottom(col);
        const float u = static_cast<float>(col) / static_cast<float>(kColumns);
        // Top and bottom vertices alternate, and repeated columns make triangles without area, so
        // the whole buffer can be drawn at any stage.
        v[2 * k] = {t.x + sx, t.y + sy, 0.0f, 1.0f, 0xFFFFFFFFu, u, 0.0f};
        v[2 * k + 1] = {b.x + sx, b.y + sy, 0.0f, 1.0f, 0xFFFFFFFFu, u, 1.0f};
      }
      strip->Unlock();
      d->SetTexture(g_LanceEffectTextures[0]);
      d->SetStreamSource(strip, 0, sizeof(ScreenVertex));
      d->SetFVF(kScreenVertexFormat);
      d->SetIndices(resources.smallRibbonIndices);
      // 21 columns have 20 gaps of two triangles each: 42 vertices and 40 triangles.
      d->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, 2 * kColumns, 0, 2 * (kColumns - 1));
    }
    return;
  }
  DrawQuad(d, quad, g_LanceEffectTextures[0], corners, 0xFFFFFFFFu, 1);
}

Lance* MakeLance(float px, float py, const BulletSpec (&cells)[2], float emitterAngle) {
  if (g_LanceList == nullptr) return nullptr;
  void* slot = Lance::PoolTake();
  return slot != nullptr ? ::new (slot) Lance(px, py, cells, emitterAngle) : nullptr;
}

int MoveLance(Task* lance) { return static_cast<Lance*>(lance)->MoveLance(); }

void DrawLanceTrailPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  // The next link is read after DrawTrail returns, so drawing must not remove the spear from the
  // list.
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    static_cast<Lance*>(t)->DrawTrail(device, resources);
  }
}
