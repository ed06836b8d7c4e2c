// The stage-4 boss's picture: three frames of its body's set, then the
// counter, charge and lettering overlays.
#include "boss/fourth_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"

namespace {

constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;

void ChargeStartSounds() { PostBossEffect(kBossChargeChannel); }

// Form 0 also speaks as the charge starts.
void FirstFormChargeStartSounds() {
  PostBossEffect(kBossChargeChannel);
  // The mask gives 0 to 3, so one of the four clips 15 to 18 is picked; a draw of 6 gives 2 and
  // clip 17.
  PostBossVoice(15 + static_cast<int>(g_Random.Next() & 3u), 2);
}

}  // namespace

void FourthBoss::Draw(DeviceContext& device, RenderResources& resources) {
  // Wrapping before the lookup keeps animCounter / 10 within 0 to 2: 29 still shows picture 2,
  // while 30 starts again at picture 0.
  if (animCounter >= 30 || animCounter < 0) animCounter = 0;
  plat::Texture* const* set = IsMain() ? g_Boss4MainTextures : g_Boss4SecondTextures;
  plat::Texture* picture = set[animCounter / 10];
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  DrawQuad(d, quad, picture, spriteCorners, static_cast<std::uint32_t>(definition->colour), facingLeft);
  // From here the overlays add to what is already drawn instead of covering it.
  if (d) d->SetDestBlend(plat::Blend::One);

  std::uint32_t flash = kOpaqueRed;
  BossOverlayContext overlay{d, quad, picture, facingLeft, hitHalfHeight};
  if (action == 6) DrawCounterBlink(overlay, *this, flash);
  DrawChargeAura(overlay, *this, flash);
  // The range test must come first, since action indexes the charge array.
  const bool charging = action >= 0 && action < kEnemyActions && definition->charge[static_cast<std::size_t>(action)] != 0;
  if (charging) DrawChargeLettering(overlay, *this, flash, form == 0 ? FirstFormChargeStartSounds : ChargeStartSounds);
  DrawCounterLettering(overlay, *this, flash);

  // Restored so that later draws don't inherit the additive blend.
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
  animCounter += g_TimeStep;
}
