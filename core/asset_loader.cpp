#include "core/asset_loader.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/pack_prefetch.h"
#include "core/random.h"
#include "core/renderer.h"
#include "platform/dds.h"
#include "platform/graphics_device.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "sound/sound_manager.h"

int g_StgLoaded;
int g_AdvLoaded;
int g_ArcanaCardsLoaded;


using Lock = std::lock_guard<decltype(g_UpdateLock)>;

namespace {

// Set once shutdown has begun: a loader that gets the lock after that
// touches nothing more and ends.
std::atomic<bool> g_LoadersCancelled{false};

}  // namespace

LoaderStepLock::LoaderStepLock() {
  g_UpdateLock.lock();
  held_ = !g_LoadersCancelled.load();
  if (!held_) g_UpdateLock.unlock();
}

LoaderStepLock::~LoaderStepLock() {
  if (held_) g_UpdateLock.unlock();
}

namespace {

using StepLock = LoaderStepLock;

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
    // No device, no picture: the file is not read and decrypted in vain.
    if (g_Device == nullptr) {
      ReleaseTextureSlot(slot);
      return;
    }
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

bool IsConfigNumberSlot(plat::Texture** slot) {
  for (auto& row : g_ConfigNumberTextures) {
    for (plat::Texture*& s : row) {
      if (slot == &s) return true;
    }
  }
  return false;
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

void ReleaseStgPlan(const TextureLoadPlan& plan) {
  Lock hold(g_UpdateLock);
  for (const TextureLoadStep& s : plan) {
    // The config digits belong to the front end as well; it keeps them.
    if (s.kind == LoadStepKind::Folder || IsConfigNumberSlot(s.slots)) continue;
    ReleaseTextureSlots(s.slots, s.count);
  }
}

void ReleaseStgTextureSets() {
  Lock hold(g_UpdateLock);
  for (int stage = 1; stage <= 6; ++stage) {
    for (int heroine = 1; heroine <= 3; ++heroine) {
      for (int first = 0; first <= 1; ++first) ReleaseStgPlan(PlanStgTextures(stage, heroine, first));
    }
  }
}

namespace {

// One file of the shooting-game set and where its bytes go.
enum class ItemKind { Texture, HeroineVoice, Effect, BossVoice };
struct LoadItem {
  AssetFile file;  // an empty name: nothing to read, the blob is emptied
  ItemKind kind = ItemKind::Texture;
  plat::Texture** slot = nullptr;
  int entry = 0;
};

void AddTextureItems(std::vector<LoadItem>& out, const TextureLoadPlan& plan, int depth) {
  std::string folder;
  for (const TextureLoadStep& s : plan) {
    const int d = s.depth != 0 ? s.depth : depth;
    if (s.kind == LoadStepKind::Folder) {
      folder = s.text;
      continue;
    }
    for (int k = 1; k <= s.count; ++k) {
      std::string name = s.kind == LoadStepKind::Texture ? TextureName(s.text.c_str(), d)
                         : s.kind == LoadStepKind::Series
                             ? TextureSeriesName(s.text.c_str(), d, k)
                             : TextureSeries2Name(s.text.c_str(), d, s.group, k);
      out.push_back({{folder, std::move(name)}, ItemKind::Texture, s.slots + (k - 1), 0});
    }
  }
}

// The heroine's voices and effects; the voice variations are drawn here,
// in entry order. Nothing when the loaders were cancelled.
std::vector<LoadItem> HeroineSoundItems(int heroine, int stage, int first) {
  std::vector<LoadItem> items;
  if (const char* speaker = HeroineSpeaker(heroine)) {
    const std::string folder = FormatAssetName("sound/VOICE/%s", {speaker});
    for (int i = 0; i < kHeroineVoiceCount; ++i) {
      unsigned random = 0;
      if (HeroineVoiceDrawsRandom(i)) {
        StepLock hold;
        if (!hold.Held()) return {};
        random = g_Random.Next();
      }
      // An entry not read in this stage is emptied.
      items.push_back({{folder, HeroineVoiceFileName(i, heroine, stage, first, random)},
                       ItemKind::HeroineVoice, nullptr, i});
    }
  }
  for (int i = 0; i < kEffectCount; ++i) {
    items.push_back(
        {{"sound/EFFECT", EffectFileName(i, heroine, stage, first)}, ItemKind::Effect, nullptr, i});
  }
  return items;
}

std::vector<LoadItem> BossVoiceItems(int stage, int heroine) {
  std::vector<LoadItem> items;
  const std::string folder = FormatAssetName("sound/VOICE/boss%d", {stage});
  for (int c = 0; c < kBossVoiceCount; ++c) {
    unsigned random = 0;
    if (BossVoiceDrawsRandom(c)) {
      StepLock hold;
      if (!hold.Held()) return {};
      random = g_Random.Next();
    }
    std::string name = BossVoiceFileName(c, stage, heroine, random);
    if (name.empty()) continue;  // not a voice of this stage: left as it is
    items.push_back({{folder, std::move(name)}, ItemKind::BossVoice, nullptr, c});
  }
  return items;
}

// Puts one file's bytes in place under the lock: a texture (the old one
// released; a failed creation leaves null) or a blob (an effect is also
// attached to its channel unless effects are off). False once cancelled.
bool ApplyItem(const LoadItem& item, PackBlob blob) {
  StepLock hold;
  if (!hold.Held()) return false;
  if (item.kind == ItemKind::Texture) {
    ReleaseTextureSlot(item.slot);
    if (!blob.Empty() && g_Device != nullptr) {
      *item.slot = plat::CreateTextureFromDds(*g_Device, blob.bytes.get(), blob.size);
    }
    return true;
  }
  SoundBlob& target = item.kind == ItemKind::HeroineVoice ? g_HeroineVoiceBlobs[item.entry]
                      : item.kind == ItemKind::Effect     ? g_EffectBlobs[item.entry]
                                                          : g_BossVoiceBlobs[item.entry];
  target = SoundBlob{};
  if (!blob.Empty()) {
    target.bytes = std::move(blob.bytes);
    target.size = static_cast<int32_t>(blob.size);
  }
  if (item.kind == ItemKind::Effect && !target.Empty() && g_SoundEffectsOff == 0) {
    g_SoundManager.LoadIntoChannel(EffectChannelName(item.entry).c_str(),
                                   item.entry + kFirstEffectChannel, target.bytes.get(),
                                   target.size);
  }
  return true;
}

// Reads the items one by one with the manager, each read under the lock.
void RunItems(plat::PackFileManager* manager, const std::vector<LoadItem>& items) {
  std::string folder;
  bool haveFolder = false;
  for (const LoadItem& item : items) {
    PackBlob blob;
    if (!item.file.name.empty()) {
      if (!haveFolder || folder != item.file.folder) {
        manager->SetCurrentPath(item.file.folder.c_str());
        folder = item.file.folder;
        haveFolder = true;
      }
      StepLock hold;
      if (!hold.Held()) return;
      blob = ReadPackFile(manager, item.file.name.c_str());
    }
    if (!ApplyItem(item, std::move(blob))) return;
  }
}

int PrefetchReaders() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores) - 1, 2, 4);
}

// Puts every item in place in order while reader threads read ahead; then
// the memory of the files read (freed on several threads) goes back to the
// system.
void ApplyPrefetched(const std::vector<LoadItem>& items) {
  bool pictures = true;
  {
    StepLock hold;
    if (!hold.Held()) return;
    pictures = g_Device != nullptr;
  }
  {
    // With no device the pictures' files are not read (their slots are
    // emptied all the same); the sounds' are.
    std::vector<AssetFile> files;
    files.reserve(items.size());
    for (const LoadItem& item : items) {
      files.push_back(pictures || item.kind != ItemKind::Texture ? item.file : AssetFile{});
    }
    PackPrefetch prefetch(std::move(files), PrefetchReaders(), 64);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (StopLoadingOnQuit::QuitWaiting()) break;
      if (!ApplyItem(items[i], prefetch.Take(i))) break;
    }
  }
  plat::ReleaseFreeMemory();
}

}  // namespace

void LoadHeroineSounds(plat::PackFileManager* manager) {
  RunItems(manager, HeroineSoundItems(SelectedHeroine(), g_Stage, SelectedArsMagnaVariant()));
}

void LoadBossVoices(plat::PackFileManager* manager) {
  RunItems(manager, BossVoiceItems(g_Stage, SelectedHeroine()));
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

void StartAdvLoad() { StartLoader("testname", AdvLoadThread); }

void StartArcanaCardLoad() { StartLoader("MArcanaLoad", ArcanaCardLoadThread); }

void CancelLoaderThreads() { g_LoadersCancelled = true; }

namespace {
thread_local int t_stopOnQuit = 0;
}  // namespace

StopLoadingOnQuit::StopLoadingOnQuit() { ++t_stopOnQuit; }
StopLoadingOnQuit::~StopLoadingOnQuit() { --t_stopOnQuit; }
bool StopLoadingOnQuit::QuitWaiting() { return t_stopOnQuit > 0 && plat::Window::QuitWaiting(); }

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

void AllowLoadingAtStart() { g_LoadersCancelled = false; }

void LoadStgTextures() {
  // The same files, in the same order and into the same places, as the
  // per-set loaders above; the pack reads run ahead on reader threads of
  // their own (each file's decryption is the slow part), while every
  // texture and blob is still put in place under the lock, one by one.
  int depth = 0;
  {
    StepLock hold;
    if (!hold.Held()) return;
    depth = g_ColourDepth;
  }
  const int stage = g_Stage;
  const int heroine = SelectedHeroine();
  const int first = SelectedArsMagnaVariant();
  std::vector<LoadItem> items;
  AddTextureItems(items, PlanEnemyTextures(stage), depth);
  AddTextureItems(items, PlanStageBackgroundTextures(stage), depth);
  AddTextureItems(items, PlanBulletTextures(stage), depth);
  AddTextureItems(items, PlanHeroineTextures(heroine, first), depth);
  for (LoadItem& item : HeroineSoundItems(heroine, stage, first)) items.push_back(std::move(item));
  AddTextureItems(items, PlanBossTextures(stage), depth);
  for (LoadItem& item : BossVoiceItems(stage, heroine)) items.push_back(std::move(item));
  AddTextureItems(items, PlanStgGadgetTextures(stage, heroine), depth);

  ApplyPrefetched(items);
}

void RunTexturePlanPrefetched(const TextureLoadPlan& plan, int depth) {
  int d = depth;
  {
    StepLock hold;
    if (!hold.Held()) return;
    d = DepthFor(depth);
  }
  std::vector<LoadItem> items;
  AddTextureItems(items, plan, d);
  ApplyPrefetched(items);
}
