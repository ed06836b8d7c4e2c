// Asset loading: textures from the pack into the global texture slots, the
// sound blobs of a stage and heroine, and the loader threads.
//
// Every slot is a global texture pointer (single slots, or fixed arrays
// sized for the largest set that fills them); picture k of a series lands
// at index k - 1. A slot is null while nothing is loaded or when its
// picture could not be made: every draw must tolerate a null texture.
// Reloading a slot releases the texture it held first.
#pragma once

#include <cstdint>
#include <memory>

#include "core/asset_names.h"
#include "core/asset_tables.h"
#include "core/pack_services.h"

namespace plat {
class Texture;
}

// --- Completion flags of the loader threads (written under g_UpdateLock).
extern int g_StgLoaded;
extern int g_AdvLoaded;
extern int g_ArcanaCardsLoaded;

// --- Texture loading.
// The colour depth of a name is `depth`, or g_ColourDepth read at the call
// when depth is kConfiguredDepth. Loaders that need a fixed depth pass it
// instead of changing the setting another thread may be reading.
inline constexpr int kConfiguredDepth = 0;

// One texture: formats the name, reads the file from the manager's current
// folder and creates a managed texture from its DDS bytes (the pack read
// and the creation each under g_UpdateLock). The slot's old texture is
// released first; a missing or undecodable file leaves the slot null.
void LoadTexture(plat::PackFileManager* manager, const char* format, plat::Texture** slot,
                 int depth = kConfiguredDepth);
// Pictures 1..count of a series into slots[0..count-1]; nothing when count < 1.
void LoadTextureSeries(plat::PackFileManager* manager, const char* format, plat::Texture** slots,
                       int count, int depth = kConfiguredDepth);
// Pictures 1..count of group `group` of a two-level series.
void LoadTextureSeries2(plat::PackFileManager* manager, const char* format, plat::Texture** slots,
                        int count, int group, int depth = kConfiguredDepth);
// Runs a load plan (its folder steps set the manager's folder).
void RunTexturePlan(plat::PackFileManager* manager, const TextureLoadPlan& plan,
                    int depth = kConfiguredDepth);

// The same, with the pack reads done ahead on reader threads of their own
// (each with its own session); the textures are still made one by one, in
// plan order, under the lock.
void RunTexturePlanPrefetched(const TextureLoadPlan& plan, int depth = kConfiguredDepth);

// Releases one slot (null stays null) and a run of slots.
void ReleaseTextureSlot(plat::Texture** slot);
void ReleaseTextureSlots(plat::Texture** slots, int count);
void ReleaseTexturePlan(const TextureLoadPlan& plan);

// The shooting-game set of g_Stage and the heroine (opens the pack itself):
// enemies, backgrounds, bullets, heroine (with her sounds), boss (with the
// boss voices), then the "gadget/stg" and "other" pictures. The same files
// and slots as the per-set loaders below, with the pack reads done ahead on
// reader threads; each texture and blob is put in place under the lock.
void LoadStgTextures();
void LoadEnemyTextures(plat::PackFileManager* manager);
void LoadStageBackgroundTextures(plat::PackFileManager* manager);
void LoadBulletTextures(plat::PackFileManager* manager);
void LoadHeroineTextures(plat::PackFileManager* manager);
void LoadBossTextures(plat::PackFileManager* manager);
void LoadStageTitleTextures();
void ReleaseStageTitleTextures();
// What a shooting-game plan loaded, but the config digits, which the front
// end shares and keeps.
void ReleaseStgPlan(const TextureLoadPlan& plan);
// Every texture slot of the stage, heroine, boss and shooting-game sets
// (the shutdown and the stage release use it).
void ReleaseStgTextureSets();

// --- Sound blobs (sound/sound_blobs.h), filled for the sound manager.
void LoadHeroineSounds(plat::PackFileManager* manager);
void LoadBossVoices(plat::PackFileManager* manager);
// Frees the heroine voice, effect and boss voice blobs.
void FreeSoundBlobs();

// --- Loader threads. Each starter creates its named event (kept, never
// waited on) and starts its thread; the thread sets its completion flag
// under g_UpdateLock when done.
void StartStgLoad();
void StartAdvLoad();
void StartArcanaCardLoad();
void StgLoadThread();
// The scene loader's body, defined by the story scenes (novel/adv_loader.h).
void AdvLoadThread();
// The card loader's body, defined by the gallery's pictures
// (frontend/arcana_card_loader.h).
void ArcanaCardLoadThread();
// The update lock for one step of a loader thread; not held when the
// loaders were cancelled while the step waited for it (the step then
// touches nothing and the loader ends).
class LoaderStepLock {
 public:
  LoaderStepLock();
  ~LoaderStepLock();
  LoaderStepLock(const LoaderStepLock&) = delete;
  LoaderStepLock& operator=(const LoaderStepLock&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};
// Shutdown, before the sets are released: every loader stops at its next
// step and touches nothing after it (safe to call holding g_UpdateLock).
void CancelLoaderThreads();
// While one lives, the pictures and sounds this thread loads stop at a
// quit waiting among the window's messages (a close, SIGTERM): start-up
// then hands over to the main loop at once, which takes the quit as every
// state does. Main thread only.
class StopLoadingOnQuit {
 public:
  StopLoadingOnQuit();
  ~StopLoadingOnQuit();
  StopLoadingOnQuit(const StopLoadingOnQuit&) = delete;
  StopLoadingOnQuit& operator=(const StopLoadingOnQuit&) = delete;
  // A quit waits (only while one lives on this thread).
  static bool QuitWaiting();
};
// Waits until every loader thread has ended, then allows loading again.
// Must not be called while holding g_UpdateLock.
void WaitForLoaderThreads();
// Loading allowed, as before start-up: a program ended by the quitting
// state alone (no wait for its loaders) leaves them cancelled (tests).
void AllowLoadingAtStart();
