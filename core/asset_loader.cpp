#include "core/asset_loader.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/globals.h"
#include "core/pending_updates.h"
#include "core/random.h"
#include "core/renderer.h"
#include "platform/dds.h"
#include "platform/graphics_device.h"
#include "platform/threads.h"
#include "sound/sound_manager.h"

int g_StgLoaded;
int g_AdvLoaded;
int g_ArcanaCardsLoaded;

void (*g_AdvLoadThreadBody)() = nullptr;
void (*g_ArcanaCardLoadThreadBody)() = nullptr;

SoundBlob g_HeroineVoiceBlobs[kHeroineVoiceCount];
SoundBlob g_EffectBlobs[kEffectCount];
SoundBlob g_BossVoiceBlobs[kBossVoiceCount];

using Lock = std::lock_guard<decltype(g_UpdateLock)>;

namespace {

// Set once shutdown has begun: a loader that gets the lock after that
// touches nothing more and ends.
std::atomic<bool> g_LoadersCancelled{false};

// The update lock for one loader step; not held when the loaders were
// cancelled while this step waited for it.
class StepLock {
 public:
  StepLock() {
    g_UpdateLock.lock();
    held_ = !g_LoadersCancelled.load();
    if (!held_) g_UpdateLock.unlock();
  }
  ~StepLock() {
    if (held_) g_UpdateLock.unlock();
  }
  StepLock(const StepLock&) = delete;
  StepLock& operator=(const StepLock&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

int DepthFor(int depth) { return depth != kConfiguredDepth ? depth : g_ColourDepth; }

// Reads one named file and turns it into the slot's texture. The read and
// the creation are separate locked steps so the frame can run between.
void LoadNamedTexture(plat::PackFileManager* manager, const std::string& name,
                      plat::Texture** slot) {
  if (slot == nullptr) return;
  PackBlob blob;
  {
    StepLock hold;
    if (!hold.Held()) return;
    blob = ReadPackFile(manager, name.c_str());
  }
  {
    StepLock hold;
    if (!hold.Held()) return;
    // Never leave the old picture behind, and never a half-made one: a
    // failed creation leaves the slot null.
    ReleaseTextureSlot(slot);
    if (!blob.Empty() && g_Device != nullptr) {
      *slot = plat::CreateTextureFromDds(*g_Device, blob.bytes.get(), blob.size);
    }
  }
}

// Reads a whole file into a blob slot (its old contents freed first).
void ReadBlob(plat::PackFileManager* manager, const std::string& name, SoundBlob& blob) {
  StepLock hold;
  if (!hold.Held()) return;
  blob.bytes.reset();
  blob.size = 0;
  PackBlob read = ReadPackFile(manager, name.c_str());
  if (read.Empty()) return;
  blob.bytes = std::move(read.bytes);
  blob.size = static_cast<int32_t>(read.size);
}

// The running loader threads, kept so shutdown can wait for them.
struct LoaderThreads {
  std::mutex mutex;
  std::vector<plat::Thread> threads;
  std::vector<std::unique_ptr<plat::NamedEvent>> events;
};

LoaderThreads& Loaders() {
  static LoaderThreads loaders;
  return loaders;
}

void StartLoader(const char* eventName, void (*body)()) {
  LoaderThreads& l = Loaders();
  std::lock_guard<std::mutex> hold(l.mutex);
  // Nothing waits on the event; it is made and kept as the loaders always did.
  l.events.push_back(std::make_unique<plat::NamedEvent>(eventName));
  std::erase_if(l.threads, [](const plat::Thread& t) { return !t.Running(); });
  l.threads.push_back(plat::StartThread(body));
}

void AdvLoadThreadEntry() {
  if (g_AdvLoadThreadBody != nullptr) {
    g_AdvLoadThreadBody();
    return;
  }
  StepLock hold;  // no scene loader in the game yet: nothing to wait for
  if (hold.Held()) g_AdvLoaded = 1;
}

void ArcanaCardLoadThreadEntry() {
  if (g_ArcanaCardLoadThreadBody != nullptr) {
    g_ArcanaCardLoadThreadBody();
    return;
  }
  StepLock hold;
  if (hold.Held()) g_ArcanaCardsLoaded = 1;
}

bool IsConfigNumberSlot(plat::Texture** slot) {
  auto* first = &g_ConfigNumberTextures[0][0];
  return slot >= first && slot < first + 20;
}

}  // namespace

void ReleaseTextureSlot(plat::Texture** slot) {
  if (slot == nullptr || *slot == nullptr) return;
  (*slot)->Release();
  *slot = nullptr;
}

void ReleaseTextureSlots(plat::Texture** slots, int count) {
  for (int i = 0; slots != nullptr && i < count; ++i) ReleaseTextureSlot(&slots[i]);
}

void ReleaseTexturePlan(const TextureLoadPlan& plan) {
  Lock hold(g_UpdateLock);
  for (const TextureLoadStep& s : plan) {
    if (s.kind != LoadStepKind::Folder) ReleaseTextureSlots(s.slots, s.count);
  }
}

void LoadTexture(plat::PackFileManager* manager, const char* format, plat::Texture** slot,
                 int depth) {
  std::string name;
  {
    StepLock hold;
    if (!hold.Held()) return;
    name = TextureName(format, DepthFor(depth));
  }
  LoadNamedTexture(manager, name, slot);
}

void LoadTextureSeries(plat::PackFileManager* manager, const char* format, plat::Texture** slots,
                       int count, int depth) {
  for (int k = 1; k <= count && slots != nullptr; ++k) {
    std::string name;
    {
      StepLock hold;
      if (!hold.Held()) return;
      name = TextureSeriesName(format, DepthFor(depth), k);
    }
    LoadNamedTexture(manager, name, &slots[k - 1]);
  }
}

void LoadTextureSeries2(plat::PackFileManager* manager, const char* format, plat::Texture** slots,
                        int count, int group, int depth) {
  for (int k = 1; k <= count && slots != nullptr; ++k) {
    std::string name;
    {
      StepLock hold;
      if (!hold.Held()) return;
      name = TextureSeries2Name(format, DepthFor(depth), group, k);
    }
    LoadNamedTexture(manager, name, &slots[k - 1]);
  }
}

void RunTexturePlan(plat::PackFileManager* manager, const TextureLoadPlan& plan, int depth) {
  for (const TextureLoadStep& s : plan) {
    const int d = s.depth != 0 ? s.depth : depth;
    switch (s.kind) {
      case LoadStepKind::Folder:
        manager->SetCurrentPath(s.text.c_str());
        break;
      case LoadStepKind::Texture:
        LoadTexture(manager, s.text.c_str(), s.slots, d);
        break;
      case LoadStepKind::Series:
        LoadTextureSeries(manager, s.text.c_str(), s.slots, s.count, d);
        break;
      case LoadStepKind::Series2:
        LoadTextureSeries2(manager, s.text.c_str(), s.slots, s.count, s.group, d);
        break;
    }
  }
}

void LoadEnemyTextures(plat::PackFileManager* manager) {
  RunTexturePlan(manager, PlanEnemyTextures(g_Stage));
}

void LoadStageBackgroundTextures(plat::PackFileManager* manager) {
  RunTexturePlan(manager, PlanStageBackgroundTextures(g_Stage));
}

void LoadBulletTextures(plat::PackFileManager* manager) {
  RunTexturePlan(manager, PlanBulletTextures(g_Stage));
}

void LoadHeroineTextures(plat::PackFileManager* manager) {
  RunTexturePlan(manager, PlanHeroineTextures(SelectedHeroine(), SelectedArsMagnaVariant()));
  LoadHeroineSounds(manager);
}

void LoadBossTextures(plat::PackFileManager* manager) {
  RunTexturePlan(manager, PlanBossTextures(g_Stage));
  LoadBossVoices(manager);
}

void LoadStgTextures() {
  PackSession session;
  plat::PackFileManager* manager = session.Manager();
  LoadEnemyTextures(manager);
  LoadStageBackgroundTextures(manager);
  LoadBulletTextures(manager);
  LoadHeroineTextures(manager);
  LoadBossTextures(manager);
  RunTexturePlan(manager, PlanStgGadgetTextures(g_Stage, SelectedHeroine()));
}

void LoadStageTitleTextures() {
  PackSession session;
  RunTexturePlan(session.Manager(), PlanStageTitleTextures(g_Stage));
}

void ReleaseStageTitleTextures() {
  Lock hold(g_UpdateLock);
  ReleaseTextureSlot(&g_StageTitleCorrectTexture);
  ReleaseTextureSlot(&g_StageTitleReverseTexture);
  ReleaseTextureSlot(&g_StageTitleNameTexture);
  ReleaseTextureSlot(&g_StageTitleTowerTexture);
  ReleaseTextureSlots(g_StageTitleBgTextures, 2);
}

void ReleaseStgTextureSets() {
  Lock hold(g_UpdateLock);
  for (int stage = 1; stage <= 6; ++stage) {
    for (int heroine = 1; heroine <= 3; ++heroine) {
      for (int first = 0; first <= 1; ++first) {
        for (const TextureLoadStep& s : PlanStgTextures(stage, heroine, first)) {
          // The config digits belong to the front end as well; it keeps them.
          if (s.kind == LoadStepKind::Folder || IsConfigNumberSlot(s.slots)) continue;
          ReleaseTextureSlots(s.slots, s.count);
        }
      }
    }
  }
}

void LoadHeroineSounds(plat::PackFileManager* manager) {
  const int heroine = SelectedHeroine();
  const int first = SelectedArsMagnaVariant();
  const char* speaker = HeroineSpeaker(heroine);
  if (speaker != nullptr) {
    manager->SetCurrentPath(FormatAssetName("sound/VOICE/%s", {speaker}).c_str());
    for (int i = 0; i < kHeroineVoiceCount; ++i) {
      unsigned random = 0;
      if (HeroineVoiceDrawsRandom(i)) {
        StepLock hold;
        if (!hold.Held()) return;
        random = g_Random.Next();
      }
      const std::string name = HeroineVoiceFileName(i, heroine, g_Stage, first, random);
      if (name.empty()) {  // not read in this stage: stays empty
        StepLock hold;
        if (!hold.Held()) return;
        g_HeroineVoiceBlobs[i] = SoundBlob{};
        continue;
      }
      ReadBlob(manager, name, g_HeroineVoiceBlobs[i]);
    }
  }
  manager->SetCurrentPath("sound/EFFECT");
  for (int i = 0; i < kEffectCount; ++i) {
    ReadBlob(manager, EffectFileName(i, heroine, g_Stage, first), g_EffectBlobs[i]);
    StepLock hold;
    if (!hold.Held()) return;
    const SoundBlob& blob = g_EffectBlobs[i];
    if (!blob.Empty() && g_SoundEffectsOff == 0) {
      g_SoundManager.LoadIntoChannel(EffectChannelName(i).c_str(), i + kFirstEffectChannel,
                                     blob.bytes.get(), blob.size);
    }
  }
}

void LoadBossVoices(plat::PackFileManager* manager) {
  manager->SetCurrentPath(FormatAssetName("sound/VOICE/boss%d", {g_Stage}).c_str());
  const int heroine = SelectedHeroine();
  for (int c = 0; c < kBossVoiceCount; ++c) {
    unsigned random = 0;
    if (BossVoiceDrawsRandom(c)) {
      StepLock hold;
      if (!hold.Held()) return;
      random = g_Random.Next();
    }
    const std::string name = BossVoiceFileName(c, g_Stage, heroine, random);
    if (name.empty()) continue;  // not a voice of this stage
    ReadBlob(manager, name, g_BossVoiceBlobs[c]);
  }
}

void FreeSoundBlobs() {
  Lock hold(g_UpdateLock);
  for (SoundBlob& b : g_HeroineVoiceBlobs) b = SoundBlob{};
  for (SoundBlob& b : g_EffectBlobs) b = SoundBlob{};
  for (SoundBlob& b : g_BossVoiceBlobs) b = SoundBlob{};
}

void StgLoadThread() {
  LoadStgTextures();
  StepLock hold;
  if (hold.Held()) g_StgLoaded = 1;
}

void StartStgLoad() { StartLoader("STGLoad", StgLoadThread); }

void StartAdvLoad() { StartLoader("testname", AdvLoadThreadEntry); }

void StartArcanaCardLoad() { StartLoader("MArcanaLoad", ArcanaCardLoadThreadEntry); }

void CancelLoaderThreads() { g_LoadersCancelled = true; }

void WaitForLoaderThreads() {
  std::vector<plat::Thread> threads;
  {
    LoaderThreads& l = Loaders();
    std::lock_guard<std::mutex> hold(l.mutex);
    threads.swap(l.threads);
  }
  for (plat::Thread& t : threads) t.Join();
  g_LoadersCancelled = false;
}
