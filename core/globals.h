// The game's global state and its values before start-up. Globals owned by
// a subsystem of their own (pools, textures, sound requests, the heroine
// record ...) are declared in that subsystem's headers.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "core/game_state.h"
#include "sound/sound_settings.h"

// --- Settings of the environment file, in file order. A missing file
// keeps these values (and so brings the settings dialog up).
extern int g_ColourDepth;           // 16 or 32; initial 32
extern int g_QualityLevel;          // 0..3; initial 0
// g_VoiceOff, g_SoundEffectsOff, g_BgmOff: sound/sound_settings.h
extern int g_Windowed;              // initial 1
extern int g_ShowSettingsAtStart;   // initial 1
extern int g_ReplayCollectSetting;  // initial 0
extern int g_ShowFps;               // initial 0
extern int g_ShowDamageNumbers;     // initial 0
extern int g_VSync;                 // initial 0

// --- Settings kept in the save data. The three volumes (g_BgmVolume,
// g_VoiceVolume, g_EffectVolume) are in sound/sound_settings.h.
extern int g_ContinueAllowance;   // initial 5; raised by the card bonuses
extern int g_ContinuesLeft;       // initial = g_ContinueAllowance (5)

// --- State (g_GameState is declared in core/game_state.h).
extern int g_AdvLoadKind;         // initial 19
extern int g_MenuCursor;          // initial 0
extern int g_MenuColumn;          // initial 1
extern int g_StateCounter;        // frames in the current state
extern int g_ScreenPhase;         // initial 1
extern int g_Stage;               // 1..6, 7 after the last stage; initial 1
extern int g_Difficulty;          // 1..4; initial 1
extern int g_ResetRenderStates;   // initial 1: the draw pass sets its default block
extern int g_TimeStep;            // initial 1; 0 while paused
extern int g_PlayerTimeStep;      // initial 1
extern int g_NovelActive;         // initial 1
extern int g_PlayerAlive;         // initial 1
extern int g_ScrollActive;        // initial 1
extern int g_EditorMode;          // start-up clears it
extern int g_QuitRequested;       // set by the close box and Esc

// --- Pause (the pause menu's step belongs to the play's update).
extern int g_Paused;              // initial 0; the field and its clocks stand
extern int g_PauseFade;           // +30 / -30, stepped toward 0 by the update
// The world's time step as the pause found it, given back when it ends: the
// third heroine's slowed time stands on every other frame, and a pause that
// ended on one of those would give the world a step the game without the
// pause does not take.
extern int g_TimeStepAtPause;
// A bit per key and pad button (as HeldButtons gives them) that sends
// decide, set while it is down from before the menu took it (held into the
// pause or down in its fade; held through her fall) or since a frame that
// saw it; cleared by a frame without it. The menus decide only on a press
// of a button whose bit is clear.
extern std::uint32_t g_PauseDecideLatch;
extern std::uint32_t g_FallenDecideLatch;
// The same for the screens after play that decide on a button (the title
// menu, the ranking's name entry, the replay list, the after-game menu),
// for every key and pad button; and the buttons such a screen saw this
// frame.
extern std::uint32_t g_ScreenDecideLatch;
extern std::uint32_t g_ScreenPressSeen;

// --- Frame loop and pacing (all 32-bit).
extern int g_UpdateEnabled;           // initial 1; 0 for background ticks
extern std::uint32_t g_SecondStart;   // ms; start of the current one-second window
extern std::uint32_t g_FrameInSecond; // ticks begun in the window, this one included
// Offset from g_SecondStart at which the tick may end, the schedule's moves
// up to the keys' read moments included (core/frame_schedule.h).
extern std::uint32_t g_FrameDueMs;
// 1 when the last tick ended by waiting for its due time, so the next update
// runs on time; 0 when it ran past it (or skipped its wait), so the next
// update runs late, back to back with it.
extern int g_LastTickWaited;
// Ticks begun since start (wrapping): the keys' reads tell an update that
// follows the tick before from one after updates stopped in the background.
extern std::uint32_t g_TicksRun;
extern float g_FpsValue;              // measured frames per second
extern std::uint32_t g_PlaySeconds;   // whole seconds of running time, kept in system.bin

// The one lock: the frame tick holds it for update and drawing; loader
// threads take it around pack reads and texture creation. Re-entrant;
// works with std::lock_guard.
extern std::recursive_mutex g_UpdateLock;

// --- Gallery layout: thirteen floats from the gallery's base values
// a = 34, b = 20, c = 15 (each sum rounded to single precision).
extern std::array<float, 13> g_GalleryLayout;

// Puts every global above, and the game flow's state (game_state.h), back
// to its value before start-up (tests). So do the two below for the floors
// above that keep state of their own; they define them.
void ResetGlobalsToInitialValues();
// records/: the save record's stores and the progress kept in system.bin
// (high score, highest stage, counters), as before system.bin is read, the
// replay record, watching none, no card pop-up queued, and the ranking's
// first page as read at start.
void ResetSaveRecordToInitialValues();
// world/: the heroine's record and the running stage's state (clocks, boss
// timers, the tally and its bonuses, ...), as before the first stage starts.
void ResetStageStateToInitialValues();
