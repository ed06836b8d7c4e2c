/*
 * Flies a ribbon along a cubic Bezier curve and damages the targets its head touches. The first
 * Update calls Start, which lays the curve from the heroine's facing and row at that moment; each
 * later one advances curveT, moves the head and shifts the band's sections back by one. HitTest
 * uses only the head's circle and box, never the trailing band, and does nothing before Start has
 * run. Drawing writes the sections into a shared vertex buffer, once for each colour pass.
 */
#include "player/pss_siora.h"

#include <cmath>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/centipede.h"
#include "enemy/enemy_task.h"
#include "player/list_walk.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/player_date.h"
#include "world/stage_state.h"

PSSSiora::PSSSiora(float px, float py, float ribbonDamage, std::int32_t circleSide)
    : Move(g_PSSSioraList, px, py), damage(ribbonDamage), side(circleSide) {
  startPoint = {px, py};
  boxCorners = PointCorners(px, py);
}

void PSSSiora::Start() {
  const float dir = g_PlayerDate.facing != 0 ? 1.0f : -1.0f;
  const float heroineY = g_PlayerDate.position[1];
  // The end lies 800 px ahead, 50 px off the heroine's row rather than the circle's.
  endPoint = {startPoint.x + 800.0f * dir, side == 1 ? heroineY + 50.0f : heroineY - 50.0f};
  control1 = {startPoint.x + 150.0f * dir, startPoint.y};
  // The second control point pulls the ribbon across to the other side. With the heroine at y 240,
  // the lower ribbon starts at 315, is drawn towards 15 and ends at 290; the upper one starts at
  // 165, is drawn towards 465 and ends at 190.
  control2 = {startPoint.x + 300.0f * dir, side == 1 ? startPoint.y - 300.0f : startPoint.y + 300.0f};
  curveT = 0.0f;
  CubicBezierPoint(previousHead, startPoint, control1, control2, endPoint, curveT);
  // Both head positions begin at the start point, so the first move has a point to measure its
  // direction from.
  head = previousHead;
  // Every section waits at the start point, so the band unrolls from there as the head moves away.
  sections.fill(PointCorners(startPoint.x, startPoint.y));
  started = 1;
  PostEffectRequest(4, 1);
}

int PSSSiora::Update() {
  if (started == 0) {
    Start();
    return 1;
  }
  if (curveT >= 1.0f) return 0;
  // The second half of the curve is run faster. The flight takes about 42 moves, and the last one
  // may carry curveT slightly past 1.
  curveT += curveT <= 0.5f ? 0.02f : 0.03f;
  CubicBezierPoint(head, startPoint, control1, control2, endPoint, curveT);
  boxCorners = RectCorners(head.x - hitRadius, head.x + hitRadius, head.y - hitRadius, head.y + hitRadius);
  // Runs from the tail forwards so that each section takes its neighbour's old place; the other
  // way round, section 0 would be copied into all of them.
  for (int i = kRibbonSections - 1; i >= 1; --i) {
    sections[static_cast<std::size_t>(i)].corner[0] = sections[static_cast<std::size_t>(i - 1)].corner[0];
    sections[static_cast<std::size_t>(i)].corner[3] = sections[static_cast<std::size_t>(i - 1)].corner[3];
  }
  // The band lies across the head's flight; a head that has not moved
  // takes the flight along +x.
  const double dx = static_cast<double>(head.x) - previousHead.x;
  const double dy = static_cast<double>(head.y) - previousHead.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = length > 0.0 ? dx / length : 1.0;
  const double uy = length > 0.0 ? dy / length : 0.0;
  const double w = halfWidth;
  const double hx = head.x;
  const double hy = head.y;
  sections[0].corner[0] = {static_cast<float>(hx - w * ux - w * uy), static_cast<float>(hy + w * ux + w * uy)};
  sections[0].corner[3] = {static_cast<float>(hx - w * ux + w * uy), static_cast<float>(hy + w * uy - w * ux)};
  // Stored only after the band is placed, since the direction above needs the old position.
  previousHead = head;
  return 1;
}

int PSSSiora::HitTest() {
  if (started == 0) return 1;
  TargetLists lists;
  const int n = RibbonTargetLists(g_Stage, lists);
  // Nothing here marks a target as struck, so one that stays under the head loses durability on
  // each call.
  for (int i = 0; i < n; ++i) HitList(lists[static_cast<std::size_t>(i)]);
  return 1;
}

void PSSSiora::HitList(const TargetList& targets) {
  if (started == 0) return;
  const bool centipede = targets.rule == TargetRule::Centipede;
  WalkList<EnemyTask>(targets.list, [&](EnemyTask& e, TaskIter&) {
    if (centipede ? e.definition->illusory != 0 : PassedOver(targets.rule, e)) return false;
    const QuadCorners& q = e.hitCorners;
    // A target whose box lies wholly off the 640 by 480 screen is passed over, even if the head
    // would touch it.
    if (!(q.corner[0].x < 639.0f && q.corner[1].x > 0.0f && q.corner[1].y < 479.0f && q.corner[2].y > 0.0f)) {
      return false;
    }
    if (!CircleTouchesTarget(head, hitRadius, boxCorners, e)) return false;
    EnemyTask* bearer = &e;
    double d = 0.0;
    if (centipede) {
      Centipede& segment = static_cast<Centipede&>(e);
      bearer = &ChainHead(segment);
      // As with the cone, the chain's head pays for the whole centipede. The width reductions
      // below do not apply to it.
      d = segment.segmentIndex >= 1 ? 10.0 : std::fmax(0.0, static_cast<double>(damage) - e.definition->farDefence);
    } else {
      d = StrikeDamage(e, damage);
      // Large targets take less.
      if (targets.rule == TargetRule::Stage4) {
        // With 200 damage, a half width of 80 takes 80 under the Stage4 rule and 100 under the
        // others; a half width of 45 takes 100 under Stage4 and the full 200 elsewhere.
        if (e.hitHalfWidth >= 75.0f) {
          d /= 2.5;
        } else if (e.hitHalfWidth >= 40.0f) {
          d /= 2.0;
        }
      } else if (e.hitHalfWidth > 50.0f) {
        d /= 2.0;
      }
    }
    Enemy& record = *bearer->definition;
    record.durability = static_cast<float>(record.durability - d);
    // The number shown is cut to a whole number, while the durability keeps the fraction.
    if (const EnemyTask* shown = NumberShows(targets.rule, e)) ShowDamageNumber(static_cast<int>(d), e, *shown);
    const bool charging = ActionCharges(e);
    MakeHitEffect(side == 1 ? q.corner[3].x : q.corner[2].x, e.hitCentre[1], charging ? 0 : 3, side, e.halfWidth, 1);
    PostEffectRequest(charging ? 7 : 6, 1);
    return false;
  });
}

void PSSSiora::Draw(plat::GraphicsDevice* device, plat::VertexBuffer* const* ribbonVertexBuffers,
                    plat::IndexBuffer* ribbonIndexBuffer, int) {
  // The colour is stored in the vertices, so each pass has to fill the buffer again.
  DrawRibbon(ribbonVertexBuffers, ribbonIndexBuffer, device, colour);
  if (device) device->SetDestBlend(plat::Blend::One);
  DrawRibbon(ribbonVertexBuffers, ribbonIndexBuffer, device, addColour);
  if (device) device->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void PSSSiora::DrawRibbon(plat::VertexBuffer* const* ribbonVertexBuffers, plat::IndexBuffer* ribbonIndexBuffer,
                          plat::GraphicsDevice* device, const ColourRecord& passColour) const {
  if (device == nullptr || ribbonVertexBuffers == nullptr || ribbonVertexBuffers[0] == nullptr ||
      ribbonIndexBuffer == nullptr) {
    return;
  }
  plat::VertexBuffer* buffer = ribbonVertexBuffers[0];
  void* data = nullptr;
  // A failed lock skips this pass before any device state has been changed.
  if (!buffer->Lock(0, 0, &data) || data == nullptr) return;
  auto* v = static_cast<ScreenVertex*>(data);
  const std::uint32_t argb = passColour.Argb();
  const float shakeY = static_cast<float>(g_ShakeOffsetY);
  // u runs along the band from the newest section; z and rhw stay as the
  // renderer set them.
  for (int j = 0; j < kRibbonSections; ++j) {
    const QuadCorners& s = sections[static_cast<std::size_t>(j)];
    const float u = static_cast<float>(j) / 21.0f;
    ScreenVertex& a = v[2 * j];
    ScreenVertex& b = v[2 * j + 1];
    a.x = s.corner[0].x;
    a.y = s.corner[0].y + shakeY;
    a.colour = argb;
    a.u = u;
    a.v = 0.0f;
    b.x = s.corner[3].x;
    b.y = s.corner[3].y + shakeY;
    b.colour = argb;
    b.u = u;
    b.v = 1.0f;
  }
  // The buffer must be unlocked before the device draws from it.
  buffer->Unlock();
  device->SetTexture(g_SubShotTexture);
  device->SetStreamSource(buffer, 0, sizeof(ScreenVertex));
  device->SetFVF(kScreenVertexFormat);
  device->SetIndices(ribbonIndexBuffer);
  // The same triangles are drawn three times over, which strengthens the blended colour.
  for (int i = 0; i < 3; ++i) {
    // Each section gives two vertices, and each gap between neighbours two triangles, hence one
    // section fewer in the triangle count.
    device->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, 2 * kRibbonSections, 0,
                                 2 * (kRibbonSections - 1));
  }
}

void DrawPSSSioraPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  for (TaskIter it(list); it.HasNext();) {
    // All ribbons share the same buffers, so each must be filled and drawn before the next one
    // overwrites them.
    static_cast<PSSSiora*>(it.Next())->Draw(device.Get(), resources.smallRibbons, resources.smallRibbonIndices, 0);
  }
}
