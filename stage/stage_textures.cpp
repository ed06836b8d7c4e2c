#include "stage/stage_textures.h"

#include <mutex>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "sound/sound_blobs.h"
#include "sound/sound_manager.h"

namespace {

void FreeBlobs(SoundBlob* blobs, int count) {
  std::lock_guard<std::recursive_mutex> hold(g_UpdateLock);
  for (int i = 0; i < count; ++i) blobs[i] = SoundBlob{};
}

}  // namespace

void ReleaseHeroineTextures() {
  ReleaseStgPlan(PlanHeroineTextures(SelectedHeroine(), SelectedArsMagnaVariant()));
  g_SoundManager.StopAll();
  FreeBlobs(g_HeroineVoiceBlobs, kHeroineVoiceCount);
}

void ReleaseStageTextures() {
  ReleaseHeroineTextures();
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
