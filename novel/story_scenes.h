// What the game flow asks of the story scenes: start a scene's first page,
// run and clear the page tasks, and make the shown page afresh after a
// device reset.
#pragma once

#include "novel/adv_loader.h"
#include "novel/letter.h"
#include "novel/novel_scripts.h"

// The scenes the flow itself starts (the ending's pages share the
// interlude's slot).
enum class NovelPages { Interlude, StageNovel };

// A Letter over the first page of the pages; false (and g_NovelActive
// cleared) when the script is missing or has no page: the scene is over.
bool StartLetter(NovelPages pages);
// Runs the page tasks one frame.
void UpdateLetters();
// Deletes every page task.
void ClearLetters();
// True while a page task exists.
bool LetterRunning();
// After a device reset: the shown page's Letter is made again from its
// start and the old one goes.
void RecreateLetter();
// The tests' fresh program: no page task and no script's pages, as before
// the first scene is loaded.
void ResetNovelToInitialValues();
