/*
 * Maps a requested scene to its page array for StartScene, and runs, clears or remakes the page
 * tasks in g_LetterList. A null list counts as no page task running. Tasks refer to pages, so
 * tasks are cleared before page arrays are freed.
 */
#include "novel/story_scenes.h"

#include <new>

#include "core/globals.h"
#include "core/renderer.h"
#include "world/stage_calls.h"
#include "world/task_pools.h"

bool StartLetter(NovelPages pages) {
  if (pages == NovelPages::StageNovel) return StartScene(g_StageNovelPages, g_StageNovelPageCount);
  return StartScene(g_InterludePages, g_InterludePageCount);
}

bool StartStageLetter(StagePages pages) {
  switch (pages) {
    case StagePages::BeforeMidBoss:
      return StartScene(g_BeforeMidBossPages, g_BeforeMidBossPageCount);
    case StagePages::AfterMidBoss:
      return StartScene(g_AfterMidBossPages, g_AfterMidBossPageCount);
    case StagePages::BeforeBoss:
      return StartScene(g_BeforeBossPages, g_BeforeBossPageCount);
    case StagePages::AfterBoss:
      return StartScene(g_AfterBossPages, g_AfterBossPageCount);
  }
  // Reached only with a value outside the enum; no scene starts.
  return false;
}

void UpdateLetters() {
  if (g_LetterList != nullptr) g_LetterList->UpdateAll();
}

void ClearLetters() {
  if (g_LetterList != nullptr) g_LetterList->Clear();
}

bool LetterRunning() { return g_LetterList != nullptr && !g_LetterList->Empty(); }

void RecreateLetter() {
  if (!LetterRunning()) return;
  auto* old = static_cast<Letter*>(g_LetterList->First());
  // The new Letter copies its start values from the old one, so the old one is deleted last. With
  // no pool slot it still goes, without a successor.
  void* slot = Letter::PoolTake();
  if (slot != nullptr) {
    new (slot) Letter(old->page, g_Device, old->pageCount, old->pageIndex, old->backCount);
  }
  DeleteTask(old);
}

void ResetNovelToInitialValues() {
  // The page tasks first: they show the pages.
  ClearLetters();
  // A separate list, which ClearLetters does not touch.
  if (g_EndingLetterList != nullptr) g_EndingLetterList->Clear();
  DeleteAllNovelPages();
}
