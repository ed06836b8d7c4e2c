/*
 * Keeps the story scripts in global page arrays, one slot per kind, with the interlude and the
 * ending sharing a slot. To load one, the kind is mapped to a slot and a file name, the file is
 * read under the loader step lock, parsed and given glyphs without it, and swapped into the slot
 * under the lock again. The other functions walk the same slot table to free a set of slots or to
 * drop and rebuild the glyphs of whatever is loaded.
 */
#include "novel/novel_scripts.h"

#include <mutex>

#include "core/asset_loader.h"
#include "core/asset_names.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/pack_services.h"
#include "core/renderer.h"

NovelPage* g_StageNovelPages = nullptr;
int32_t g_StageNovelPageCount = 0;
NovelPage* g_BeforeBossPages = nullptr;
int32_t g_BeforeBossPageCount = 0;
NovelPage* g_AfterBossPages = nullptr;
int32_t g_AfterBossPageCount = 0;
NovelPage* g_BeforeMidBossPages = nullptr;
int32_t g_BeforeMidBossPageCount = 0;
NovelPage* g_AfterMidBossPages = nullptr;
int32_t g_AfterMidBossPageCount = 0;
NovelPage* g_InterludePages = nullptr;
int32_t g_InterludePageCount = 0;

namespace {

// PageSlotOf picks entries by fixed index, so the order here must stay in step with its switch.
const NovelPageSlot kAllSlots[6] = {
    {&g_StageNovelPages, &g_StageNovelPageCount, 1},     {&g_InterludePages, &g_InterludePageCount, 1},
    {&g_BeforeBossPages, &g_BeforeBossPageCount, 2},     {&g_AfterBossPages, &g_AfterBossPageCount, 2},
    {&g_BeforeMidBossPages, &g_BeforeMidBossPageCount, 2}, {&g_AfterMidBossPages, &g_AfterMidBossPageCount, 2},
};

// Set 0 matches every slot; 1 and 2 match only the slots that carry that number.
void DeleteSet(int set) {
  for (const NovelPageSlot& slot : kAllSlots) {
    if (set == 0 || slot.set == set) DeleteNovelPages(*slot.pages, *slot.count);
  }
}

}  // namespace

NovelPageSlot PageSlotOf(NovelScriptKind kind) {
  switch (kind) {
    case NovelScriptKind::Stage:
      return kAllSlots[0];
    case NovelScriptKind::BeforeBoss:
      return kAllSlots[2];
    case NovelScriptKind::AfterBoss:
      return kAllSlots[3];
    case NovelScriptKind::BeforeMidBoss:
      return kAllSlots[4];
    case NovelScriptKind::AfterMidBoss:
      return kAllSlots[5];
    case NovelScriptKind::Interlude:
    case NovelScriptKind::Ending:
      break;
  }
  // Interlude and Ending come here, as does a value outside the enum.
  return kAllSlots[1];
}

std::string NovelScriptFileName(NovelScriptKind kind, int heroine, int stage) {
  static const char* const kWords[3] = {"Siora", "Lapis", "Thorez"};
  // By kind; the interlude's name takes the stage only, the ending's the
  // heroine only.
  static const char* const kFormats[7] = {"Novel_%s_Stage%d.txt",      "BeforeBoss_%s_Stage%d.txt",
                                          "AfterBoss_%s_Stage%d.txt",  "BeforeMBoss_%s_Stage%d.txt",
                                          "AfterMBoss_%s_Stage%d.txt", "Interlude_Stage%d.txt",
                                          "Novel_%s_Ending.txt"};
  const int k = static_cast<int>(kind);
  // The kind indexes kFormats, so a value outside the table gives an empty name first.
  if (k < 0 || k > 6) return {};
  if (kind == NovelScriptKind::Interlude) return FormatAssetName(kFormats[k], {stage});
  // Tested after the interlude, which therefore loads with any heroine value. Heroine 2,
  // BeforeBoss and stage 3 give "BeforeBoss_Lapis_Stage3.txt".
  if (heroine < 1 || heroine > 3) return {};
  return FormatAssetName(kFormats[k], {kWords[heroine - 1], stage});
}

void LoadNovelScript(plat::PackFileManager* manager, NovelScriptKind kind, int heroine, int stage) {
  const NovelPageSlot slot = PageSlotOf(kind);
  const std::string name = NovelScriptFileName(kind, heroine, stage);
  manager->SetCurrentPath("novel");
  PackBlob blob;
  plat::GraphicsDevice* device = nullptr;
  {
    // Covers the set number, the pack read and the read of g_Device; the block ends before the
    // slow parsing and glyph work.
    LoaderStepLock hold;
    if (!hold.Held()) return;
    g_NovelScriptSet = slot.set;
    if (!name.empty()) blob = ReadPackFile(manager, name.c_str());
    device = g_Device;
  }
  int32_t count = 0;
  NovelPage* pages =
      ParseNovelScript(&count, reinterpret_cast<const char*>(blob.bytes.get()), blob.size);
  // The file bytes go before the glyphs are built, so the pages must not point into them.
  blob = PackBlob{};
  for (int32_t p = 0; p < count; ++p) pages[p].BuildGlyphs(device);

  // Asked a second time because the loaders may have been cancelled while the lock was free.
  LoaderStepLock hold;
  if (!hold.Held()) {
    // Shutting down: these pages never reach the game.
    std::lock_guard<decltype(g_UpdateLock)> freeing(g_UpdateLock);
    delete[] pages;
    return;
  }
  // The old array goes before its pointer is overwritten, or nothing would refer to it any more. A
  // load without pages replaces the slot too, so an earlier scene does not linger.
  DeleteNovelPages(*slot.pages, *slot.count);
  *slot.pages = pages;
  *slot.count = count;
}

void DeleteStageNovelPages() { DeleteSet(1); }
void DeleteBossNovelPages() { DeleteSet(2); }
void DeleteAllNovelPages() { DeleteSet(0); }

void ReleaseNovelPageGlyphs() {
  // Held over the whole walk, so a slot's count and pointer belong together. A count of 0 skips
  // the null pointer.
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  for (const NovelPageSlot& slot : kAllSlots) {
    for (int32_t p = 0; p < *slot.count; ++p) (*slot.pages)[p].ReleaseGlyphs();
  }
}

// Uses the current g_Device and the pages already parsed; no script is read again.
void RebuildNovelPageGlyphs() {
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  for (const NovelPageSlot& slot : kAllSlots) {
    for (int32_t p = 0; p < *slot.count; ++p) (*slot.pages)[p].BuildGlyphs(g_Device);
  }
}
