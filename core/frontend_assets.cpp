/*
 * Loads and releases pictures through texture plans, each release using the same plan as its load,
 * and passes menu sounds from the pack through g_EffectBlobs to the sound manager.
 */
#include "core/frontend_assets.h"

#include <mutex>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "sound/sound_manager.h"

void LoadFrontEndAssets() {
  RunTexturePlanPrefetched(PlanFrontEndTextures());

  PackSession session;
  plat::PackFileManager* manager = session.Manager();

  manager->SetCurrentPath("sound/EFFECT");
  for (int i = 0; i < kMenuEffectCount; ++i) {
    // Taken anew for each sound, so the frame tick can run between reads.
    std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
    // The menu sounds take the first five effect slots of the stage set.
    SoundBlob& blob = g_EffectBlobs[i];
    blob = SoundBlob{};
    PackBlob read = ReadPackFile(manager, MenuEffectFileName(i).c_str());
    // An empty read leaves the blob as just reset; the channel load below still runs with it.
    if (!read.Empty()) {
      blob.bytes = std::move(read.bytes);
      blob.size = static_cast<int32_t>(read.size);
    }
    if (g_SoundEffectsOff == 0) {
      g_SoundManager.LoadIntoChannel(EffectChannelName(i).c_str(), i + kFirstEffectChannel,
                                     blob.bytes.get(), blob.size);
    }
  }
}

void ReleaseFrontEndTextures() { ReleaseTexturePlan(PlanFrontEndTextures()); }

void LoadGeneralBackgrounds() {
  // One missing picture is enough to run the whole plan again.
  if (g_GeneralBgTextures[0] != nullptr && g_GeneralBgTextures[1] != nullptr) return;
  PackSession session;
  RunTexturePlan(session.Manager(), PlanGeneralBackgroundTextures());
}

void ReleaseGeneralBackgrounds() { ReleaseTexturePlan(PlanGeneralBackgroundTextures()); }
