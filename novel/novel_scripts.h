// The scripts of the story scenes: one file per scene in the pack folder
// "novel", read by kind for the current heroine and stage into the page
// array of that kind.
#pragma once

#include <cstdint>
#include <string>

#include "novel/novel_page.h"

namespace plat {
class PackFileManager;
}

enum class NovelScriptKind : int {
  Stage = 0,
  BeforeBoss = 1,
  AfterBoss = 2,
  BeforeMidBoss = 3,
  AfterMidBoss = 4,
  Interlude = 5,
  Ending = 6,  // shares the interlude's pages
};

// The page arrays; each is null with count 0 while nothing is loaded.
extern NovelPage* g_StageNovelPages;
extern int32_t g_StageNovelPageCount;
extern NovelPage* g_BeforeBossPages;
extern int32_t g_BeforeBossPageCount;
extern NovelPage* g_AfterBossPages;
extern int32_t g_AfterBossPageCount;
extern NovelPage* g_BeforeMidBossPages;
extern int32_t g_BeforeMidBossPageCount;
extern NovelPage* g_AfterMidBossPages;
extern int32_t g_AfterMidBossPageCount;
extern NovelPage* g_InterludePages;
extern int32_t g_InterludePageCount;

// Where a kind's pages go, and the set (1 stage and interlude, 2 boss) it
// belongs to.
struct NovelPageSlot {
  NovelPage** pages;
  int32_t* count;
  int set;
};
NovelPageSlot PageSlotOf(NovelScriptKind kind);

// "Novel_Siora_Stage1.txt" and the like; empty for a heroine outside 1..3.
std::string NovelScriptFileName(NovelScriptKind kind, int heroine, int stage);

// Reads, parses and renders one script from the manager's pack (folder
// "novel") into a new page array, which takes the place of the kind's
// pages under g_UpdateLock (the old ones are freed). A missing file gives
// no pages. Nothing is published once the loaders were cancelled.
void LoadNovelScript(plat::PackFileManager* manager, NovelScriptKind kind, int heroine, int stage);

void DeleteStageNovelPages();  // stage novel and interlude pages
void DeleteBossNovelPages();   // the four boss page arrays
void DeleteAllNovelPages();

// Device reset: the glyph textures of every loaded page go, and come back.
void ReleaseNovelPageGlyphs();
void RebuildNovelPageGlyphs();
