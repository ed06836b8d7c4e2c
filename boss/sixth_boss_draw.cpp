// The stage-6 boss and the final boss on the field: its pose animation
// (which the boss's own logic waits on, so the play step moves it, with
// the charge-start pose and form 2's window), blue afterimages while it charges,
// the sprite and the lit overlays; and in form 2 the window through which
// the scenery is seen inside its silhouette while it fades away.
#include <algorithm>
#include <array>
#include <cmath>

#include "boss/sixth_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr std::uint32_t kCompanionColour = 0x88FFFFFFu;
constexpr int kFramesPerPicture = 8;
constexpr int kChannelChargeStart = 22;
constexpr int kChannelChargeOther = 28;

struct PoseLook {
  plat::Texture* const* set;
  std::array<int, 19> sequence;
  int pictures;  // entries of the sequence in use
  int next;      // the pose at the end; itself to loop
};

const PoseLook& LookOf(int pose) {
  static const PoseLook kLooks[13] = {
      {g_Boss6NormalTextures, {0, 1, 2, 1}, 4, 0},
      {g_Boss6ChargeTextures, {0, 1, 2, 1}, 4, 1},
      {g_Boss6WaitTextures, {0, 1, 2, 1}, 4, 2},
      {g_FinalBossNormalTextures, {0, 1, 2, 1}, 4, 3},
      {g_FinalBossChargeTextures, {0, 1, 2, 1}, 4, 4},
      {g_FinalBossWaitTextures, {0, 1, 2, 1}, 4, 5},
      {g_FinalBossBlackHoleTextures, {0, 1, 2, 3}, 4, 7},
      {g_FinalBossBlackHoleTextures, {2, 1, 2, 3}, 4, 7},
      {g_FinalBossBlackHoleTextures, {4, 5}, 2, 3},
      {g_FinalBossLanceTextures, {0, 1, 2, 3, 4, 5}, 6, 10},
      {g_FinalBossLanceTextures, {4, 3, 4, 5}, 4, 10},
      {g_FinalBossLanceTextures, {2, 0}, 2, 3},
      {g_FinalBossChangeTextures, {0, 1, 2, 3, 4, 3, 2, 3, 4, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 19, 3},
  };
  return kLooks[pose];
}

// Afterimage alphas, newest first: round((0.6 - 0.1 i) x 255).
constexpr std::uint8_t kTrailAlpha[5] = {153, 128, 102, 77, 51};

bool Charging(const SixthBoss& b) {
  const int a = b.action;
  return a >= 0 && a < kEnemyActions && b.definition->charge[static_cast<std::size_t>(a)] != 0;
}

// A letter square of half size h centred above the hit centre.
QuadCorners LetterSquare(const SixthBoss& b, float h) {
  const float cx = b.hitCentre[0];
  const float cy = b.hitCentre[1] - b.hitHalfHeight;
  return RectCorners(cx - h, cx + h, cy - h, cy + h);
}

std::uint8_t ChannelByte(float c) {
  const float v = std::floor(c * 255.0f + 0.5f);
  if (v <= 0.0f) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

int SixthBossPoseLength(int pose) {
  if (pose < 0 || pose > SixthBoss::kTransform) return 0;
  return LookOf(pose).pictures * kFramesPerPicture;
}

plat::Texture* SixthBossPicture(int pose, int animCounter) {
  if (pose < 0 || pose > SixthBoss::kTransform) return nullptr;
  const PoseLook& look = LookOf(pose);
  const int i = std::clamp(animCounter / kFramesPerPicture, 0, look.pictures - 1);
  return look.set[look.sequence[static_cast<std::size_t>(i)]];
}

void SixthBoss::StartChargeLook() {
  if (chargePending == 0) return;
  animCounter = 0;
  pose = form == 3 ? kFinalCharge : kCharge;
  chargeAnimFrame = 0;
  chargePending = 0;
  PostBossEffect(kChannelChargeStart);
  PostBossEffect(kChannelChargeOther);
}

void SixthBoss::StepPose() {
  if (pose < 0 || pose > kTransform || g_TimeStep == 0) return;
  animCounter += 1;
  if (animCounter >= SixthBossPoseLength(pose)) {
    animCounter = 0;
    pose = LookOf(pose).next;
  }
}

void SixthBoss::StepWindow() {
  if (g_TimeStep == 0) return;
  if (windowZoomIn != 0) {
    if (windowZoom > 2.0f) windowZoom -= 0.1f;
  } else {
    if (windowZoom < 10.0f) windowZoom += 0.1f;
    // The window shuts after this frame. Back from 2 in steps of 0.1 the
    // zoom lands on 10 itself, so reaching 10 shuts it too.
    if (windowZoom >= 10.0f) windowDraw = 0;
  }
  // The boss itself fades out while the window opens and back as it shuts.
  auto colour = static_cast<std::uint32_t>(definition->colour);
  float a = static_cast<float>(colour >> 24) / 255.0f;
  if (windowZoomIn != 0) {
    if (a > 0.0f) a = std::max(0.0f, a - 0.025f);
  } else if (a < 1.0f) {
    a = std::min(1.0f, a + 0.0125f);
  }
  colour = (colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(ChannelByte(a)) << 24;
  definition->colour = static_cast<std::int32_t>(colour);
}

void SixthBoss::StepLook() {
  shownPose = pose;
  shownCounter = animCounter;
  shownWindow = windowDraw;
  if (pose < 0 || pose > kTransform) return;
  StepPose();
  StartChargeLook();
  if (windowDraw == 1) StepWindow();
}

void StepSixthBossPoses() {
  if (g_SixthBossList != nullptr) g_SixthBossList->CallAll(&SixthBoss::StepLook);
}

plat::Texture* SixthBoss::ShownPicture() const { return SixthBossPicture(shownPose, shownCounter); }

void SixthBoss::DrawBoss(DeviceContext& device, RenderResources& resources) {
  if (shownPose < 0 || shownPose > kTransform) return;
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  const std::uint32_t base = form == 10 ? kCompanionColour : kOpaqueWhite;

  plat::Texture* picture = ShownPicture();
  const bool trailPose = (shownPose == kCharge && shownWindow != 1) || shownPose == kFinalCharge;
  if (trailPose && g_QualityLevel == 0 && Charging(*this)) {
    for (int i = 0; i < 5; ++i) {
      const std::uint32_t colour = static_cast<std::uint32_t>(kTrailAlpha[i]) << 24 | 0x0000FFu;
      DrawQuad(d, quad, picture, trailQuads[static_cast<std::size_t>(i)], colour, facingLeft);
    }
  }
  if (shownWindow == 1) {
    DrawWindow(device, resources, picture);
    return;
  }

  DrawQuad(d, quad, picture, spriteCorners, base, facingLeft);
  if (d != nullptr) d->SetDestBlend(plat::Blend::One);

  std::uint32_t flash = base;
  if (action == 6) {
    // The blink counter: lit while 0..9, dark while -10..-1.
    std::int32_t& blink = counterFlash;
    if (blink >= 0) {
      DrawQuadRepeated(d, quad, picture, spriteCorners, kOpaqueRed, facingLeft, 4);
      flash = kOpaqueWhite;
    }
    blink += g_TimeStep;
    if (blink == 10) blink = -10;
  }

  chargeAnimFrame += g_TimeStep;
  float half = 0.0f;
  std::uint32_t letterColour = 0;
  if (Charging(*this) && LetterLook(chargeAnimFrame, &half, &letterColour)) {
    if (chargeAnimFrame <= 5) {
      DrawQuadRepeated(d, quad, picture, spriteCorners, flash, facingLeft, 2);
      flash = kOpaqueWhite;
    } else {
      flash = letterColour;
    }
    DrawQuad(d, quad, g_ChargeLetterTexture, LetterSquare(*this, half), letterColour, 1);
  }

  counterAnimFrame += g_TimeStep;
  if (LetterLook(counterAnimFrame, &half, &letterColour)) {
    if (counterAnimFrame <= 5) DrawQuadRepeated(d, quad, picture, spriteCorners, flash, facingLeft, 2);
    DrawQuad(d, quad, g_CounterLetterTexture, LetterSquare(*this, half), letterColour, 1);
  } else {
    counterAnimFrame = 65;
  }

  if (Charging(*this)) {
    plat::Texture* aura = g_ChargeAuraTextures[(auraFrame / 5) % 8];
    DrawQuad(d, quad, aura, ChargeAuraQuad(*this), kOpaqueWhite, facingLeft);
    auraFrame = static_cast<std::uint8_t>(auraFrame + g_TimeStep);
    if (auraFrame >= 40) auraFrame = 0;
  }
  if (d != nullptr) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void SixthBoss::DrawWindow(DeviceContext& device, RenderResources& resources, plat::Texture* picture) {

  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  plat::Surface* mask = resources.target128Surface[0];
  plat::Surface* capture = resources.target128Surface[1];
  if (d != nullptr && mask != nullptr && capture != nullptr) {
    plat::Surface* scene = d->GetRenderTarget();
    // The scenery around the boss ...
    d->SetRenderTarget(capture);
    DrawSceneryAroundBoss(device, resources, x, y, windowZoom);
    // ... kept only inside its silhouette, built up in the alpha of a white
    // mask ...
    d->SetRenderTarget(mask);
    d->SetAlphaBlendEnable(false);
    DrawFullScreenQuad(d, quad, nullptr, 0x00FFFFFFu);
    d->SetAlphaBlendEnable(true);
    d->SetColourOp(plat::TextureOp::SelectArg2);
    d->SetSrcBlend(plat::Blend::One);
    DrawSquare128(d, quad, picture, facingLeft);
    d->SetSrcBlend(plat::Blend::DestColour);
    d->SetDestBlend(plat::Blend::Zero);
    d->SetColourOp(plat::TextureOp::Modulate);
    DrawSquareQuad(d, quad, resources.target128[1], 0.0f);
    d->SetColourOp(plat::TextureOp::Modulate);
    d->SetColourArg1(plat::TextureArg::Texture);
    d->SetColourArg2(plat::TextureArg::Diffuse);
    d->SetSrcBlend(plat::Blend::SrcAlpha);
    d->SetDestBlend(plat::Blend::InvSrcAlpha);
    // ... and laid where the boss stands.
    d->SetRenderTarget(scene);
    if (scene != nullptr) scene->Release();
    d->SetAlphaTestEnable(true);
    d->SetAlphaRef(238);
    d->SetAlphaFunc(plat::Compare::Greater);
    DrawQuad(d, quad, resources.target128[0], spriteCorners, kOpaqueWhite, 1);
    d->SetAlphaTestEnable(false);
  }

  // The boss itself, faded while the window is open.
  const auto colour = static_cast<std::uint32_t>(definition->colour);
  if ((colour >> 24) != 0) DrawQuad(d, quad, picture, spriteCorners, colour, facingLeft);
}

void DrawSixthBossPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    static_cast<SixthBoss*>(t)->DrawBoss(device, resources);
  }
}
