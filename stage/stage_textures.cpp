/*
 * Rebuilds the plan of each texture set from the stage or heroine number and passes it to
 * ReleaseStgPlan. All sound channels are stopped before the voice and effect blobs are emptied, so
 * that no channel is still playing from a blob as it goes.
 */
#include "stage/stage_textures.h"

#include <mutex>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"
#include "sound/sound_blobs.h"
#include "sound/sound_manager.h"

namespace {

// g_UpdateLock is recursive, so a caller that already holds it can come here without blocking
// itself.
void FreeBlobs(SoundBlob* blobs, int count) {
  std::lock_guard<std::recursive_mutex> hold(g_UpdateLock);
  for (int i = 0; i < count; ++i) blobs[i] = SoundBlob{};
}

}  // namespace

void ReleaseHeroineTextures() { ReleaseHeroineTextures(SelectedHeroine(), SelectedArsMagnaVariant()); }

void ReleaseHeroineTextures(int heroine, int firstSpecial) {
  ReleaseStgPlan(PlanHeroineTextures(heroine, firstSpecial));
  g_SoundManager.StopAll();
  FreeBlobs(g_HeroineVoiceBlobs, kHeroineVoiceCount);
}

void LoadHeroineTexturesFromPack() {
  PackSession session;
  LoadHeroineTextures(session.Manager());
}

void ReleaseStageTextures() {
  ReleaseHeroineTextures();
  // Any stage outside 1 to 6 skips the four stage sets but still releases the shared ones.
  const int stage = g_Stage == 7 ? 6 : g_Stage;
  if (stage >= 1 && stage <= 6) {
    ReleaseStgPlan(PlanEnemyTextures(stage));
    ReleaseStgPlan(PlanStageBackgroundTextures(stage));
    ReleaseStgPlan(PlanBulletTextures(stage));
    ReleaseStgPlan(PlanBossTextures(stage));
  }
  ReleaseStgPlan(PlanStgGadgetTextures(stage, SelectedHeroine()));
  ReleaseStageTitleTextures();
  g_SoundManager.StopAll();
  FreeBlobs(g_BossVoiceBlobs, kBossVoiceCount);
  FreeBlobs(g_EffectBlobs, kEffectCount);
}
