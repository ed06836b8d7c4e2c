// The stage-5 boss's picture: its pose with afterimages, the counter blink,
// the charge aura and the CHARGE and COUNTER letters; while it cloaks, a
// lens: its silhouette is cut out of a small target, the near scenery is
// drawn through it a few pixels off, and the result is laid over the boss.
#include <algorithm>

#include "boss/fifth_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "world/task_pools.h"

namespace {

constexpr int kPoses[6] = {0, 1, 2, 3, 2, 1};
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClearWhite = 0x00FFFFFFu;
constexpr int kLensAlphaRef = 238;

std::uint8_t AlphaByte(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(a * 255.0f + 0.5f);
}

float ChannelOf(std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; }

}  // namespace

void FifthBoss::DrawBoss(DeviceContext& device, RenderResources& resources) {
  if (animCounter > 47) animCounter = 0;
  plat::Texture* pose = g_Boss5NormalTextures[kPoses[std::clamp(animCounter / 8, 0, 5)]];
  if (drawMode == 1) {
    DrawWarp(device, resources, pose);
    return;
  }
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;

  if (g_QualityLevel == 0) {
    for (int i = 0; i < 20; i += 3) {
      const QuadCorners& q = afterimages[static_cast<std::size_t>(i)];
      // A boss standing still leaves no afterimage.
      if (q.corner[3].x == spriteCorners.corner[3].x && q.corner[3].y == spriteCorners.corner[3].y) continue;
      const float fi = static_cast<float>(i);
      DrawQuad(d, quad, pose, q, static_cast<std::uint32_t>(AlphaByte(0.3f - 0.015f * fi)) << 24, facingLeft);
      if (d) d->SetDestBlend(plat::Blend::One);
      DrawQuad(d, quad, pose, q, (static_cast<std::uint32_t>(AlphaByte(0.8f - 0.04f * fi)) << 24) | 0x800080u,
               facingLeft);
      if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
    }
  }

  DrawQuad(d, quad, pose, spriteCorners, kWhite, facingLeft);
  if (d) d->SetDestBlend(plat::Blend::One);

  std::uint32_t flash = kWhite;
  const BossOverlayContext overlay{d, quad, pose, facingLeft, hitHalfHeight};
  if (action == 6) DrawCounterBlink(overlay, *this, flash);
  DrawChargeAura(overlay, *this, flash);

  // The CHARGE letter shows only while the action carries a charge.
  if (chargePending != 0) {
    chargeAnimFrame = 0;
    chargePending = 0;
    PostBossEffect(kBossChargeChannel);
  }
  chargeAnimFrame += g_TimeStep;
  const auto a = static_cast<std::size_t>(std::clamp(action, 0, kEnemyActions - 1));
  float half = 0.0f;
  std::uint32_t letterColour = 0;
  if (definition->charge[a] != 0 && LetterLook(chargeAnimFrame, &half, &letterColour)) {
    if (chargeAnimFrame <= 5) DrawQuadRepeated(d, quad, pose, spriteCorners, kWhite, facingLeft, 2);
    const float cx = hitCentre[0];
    const float cy = hitCentre[1] - hitHalfHeight;
    DrawQuad(d, quad, g_ChargeLetterTexture, RectCorners(cx - half, cx + half, cy - half, cy + half), letterColour, 1);
  }
  DrawCounterLettering(overlay, *this, flash);

  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
  animCounter += g_TimeStep;
}

void FifthBoss::StepLens() {
  if (g_TimeStep == 0) return;
  if (cloaked != 0) {
    if (warpZoom > 4.0f) warpZoom -= 0.1f;
    return;
  }
  if (warpZoom < 15.0f) warpZoom += 0.1f;
  // Back at its full size (the steps may land on 15 itself) the lens ends.
  if (warpZoom >= 15.0f) drawMode = 0;
}

void FifthBoss::DrawWarp(DeviceContext& device, RenderResources& resources, plat::Texture* pose) {
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  plat::Texture* lens = resources.target128[0];
  plat::Surface* lensSurface = resources.target128Surface[0];
  if (d != nullptr && lens != nullptr && lensSurface != nullptr) {
    plat::Surface* restore = d->GetRenderTarget();
    d->SetRenderTarget(lensSurface);
    // The silhouette: clear white, then the pose's alpha.
    d->SetAlphaBlendEnable(false);
    DrawFullScreenQuad(d, quad, nullptr, kClearWhite);
    d->SetAlphaBlendEnable(true);
    d->SetColourOp(plat::TextureOp::SelectArg2);
    d->SetSrcBlend(plat::Blend::One);
    DrawSquare128(d, quad, pose, facingLeft);
    // The scenery kept only where the silhouette is.
    d->SetSrcBlend(plat::Blend::DestAlpha);
    d->SetDestBlend(plat::Blend::Zero);
    d->SetColourOp(plat::TextureOp::Modulate);
    DrawNearLayerOffset(device, resources, x, y, warpZoom);
    d->SetColourOp(plat::TextureOp::Modulate);
    d->SetColourArg1(plat::TextureArg::Texture);
    d->SetColourArg2(plat::TextureArg::Diffuse);
    d->SetSrcBlend(plat::Blend::SrcAlpha);
    d->SetDestBlend(plat::Blend::InvSrcAlpha);
    d->SetRenderTarget(restore);
    if (restore != nullptr) restore->Release();
    d->SetAlphaTestEnable(true);
    d->SetAlphaRef(kLensAlphaRef);
    d->SetAlphaFunc(plat::Compare::Greater);
    DrawQuad(d, quad, lens, spriteCorners, kWhite, 1);
    d->SetAlphaTestEnable(false);
  }

  const auto colour = static_cast<std::uint32_t>(definition->colour);
  if (ChannelOf(colour, 24) > 0.0f) DrawQuad(d, quad, pose, spriteCorners, colour, facingLeft);
}

void FifthBoss::StepCloak() {
  if (drawMode != 1) return;
  StepLens();
  if (g_TimeStep == 0) return;
  // The boss fades out while cloaked and back in after.
  auto colour = static_cast<std::uint32_t>(definition->colour);
  float alpha = ChannelOf(colour, 24);
  alpha = cloaked == 0 ? std::min(alpha + 1.0f / 110.0f, 1.0f) : std::max(alpha - 1.0f / 55.0f, 0.0f);
  // The fade in ends with the lens, at full alpha: stored as bytes, its
  // steps alone stop short of it, and the specials strike only an opaque boss.
  if (drawMode == 0) alpha = 1.0f;
  colour = PackArgb(ChannelOf(colour, 16), ChannelOf(colour, 8), ChannelOf(colour, 0), alpha);
  definition->colour = static_cast<std::int32_t>(colour);
}

void StepFifthBossCloaks() {
  if (g_FifthBossList == nullptr) return;
  for (Task* t = g_FifthBossList->First(); t != g_FifthBossList->ActiveSentinel(); t = t->next) {
    static_cast<FifthBoss*>(t)->StepCloak();
  }
}

void DrawFifthBossPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    static_cast<FifthBoss*>(t)->DrawBoss(device, resources);
  }
}
