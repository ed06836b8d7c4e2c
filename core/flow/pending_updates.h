// Update steps and commands of subsystems that are not built yet: the play
// step, the front-end screens' values, the novel player, the bosses' tally
// and the editor. Each has the least body
// that keeps the game flow running; the subsystem that owns it replaces it.
#pragma once

#include <cstdint>

// The heroine choice, the pause values and the editor's digit entry are
// read below the flow: core/heroine_choice.h, core/globals.h and
// core/state_commands.h declare them.
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"

// g_TitleSpeaker, g_ReplayAvailable, g_ScreenStepFrame, g_CarouselTurn
// and the gallery's values belong to the front-end screens.
#include "frontend/arcana_gallery.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/opening_logo.h"
#include "frontend/title_menu.h"

// The play step, the stage's set-up and timeline, and the shooting field's
// own stand-ins live with the stage framework.
#include "world/pending_stage_calls.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "stage/stage_timeline.h"

// --- Values kept by the front-end screens.
extern int g_StaffRollFrame;
void ZeroEndingCounters();
void ClearEndingLetters();

// --- Novel scenes.
enum class NovelPages { Interlude, StageNovel };
void ClearLetters();
void UpdateLetters();
// True while a page task exists.
bool LetterRunning();
// Starts a page task over the pages; false when none could be made.
bool StartLetter(NovelPages pages);
void DeleteStageNovelPages();     // stage novel and interlude pages
void DeleteBossNovelPages();      // the four boss page arrays
void DeleteAllNovelPages();       // all six page arrays
void ReleaseAdvTextures();

// --- Editor.
// Adds step to *value; with wrap, past the maximum it continues from the
// minimum and below the minimum from the maximum; without wrap it clamps.
int32_t AddClampedInt(int32_t* value, float step, float maximum, float minimum, int wrap);
extern int g_EditorRecord;        // 0..219, record of the edit page
extern int g_EditorFieldPage;     // 0..2, field view of the edit page
extern int g_EditorAction;        // 0..6
extern int g_EditorSlot;          // 0..9, bullet slot of the action
extern int g_EditorLink;          // -199..199
extern int g_EditorRegisterView;  // registration page list mode
extern int g_EditorClearFirst;    // first record of the marked range
extern int g_EditorClearCount;    // 100 or more: the whole page
// Enemy::Reset of one record of the edit page.
void EditorResetRecord(int record);
// Row and column moves of the edit and registration pages (the rows shown
// depend on the page and the selected record).
void EditorEditPageRow(int step);
void EditorEditPageColumn(int step);
void EditorRegisterPageRow(int step);
void EditorRegisterPageColumn(int step);
void EditorAdjustField(int step);
void EditorResetField();
void EditorDropDigit();
void EditorCommand();
void EditorMenuCommand();
void EditorSpawnRegistered();
void EditorDeleteMarked();
void SaveEditPage();
void LoadEditPage();
void SaveRegisteredEnemies();
void LoadRegisteredEnemies();
void ExportStageEnemyFile();
