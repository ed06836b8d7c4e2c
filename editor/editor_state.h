// The enemy editor's selection and command parameters. The editor's record
// stores (the edit page, the registered slots, the test-play table) are made
// by InitGame in editor mode; the pages are game states 0 to 2.
#pragma once

#include <cstdint>

inline constexpr int kEditPageSize = 220;        // records of an edit page
inline constexpr int kEditPageOrdinary = 200;    // records 0..199 are spawned by time
inline constexpr int kRegisteredSlots = 500;     // slots that hold live test enemies

extern int g_EditorRecord;          // 0..219, the record shown and edited
extern int g_EditorFieldPage;       // 0 record and action, 1 bullet slot, 2 child spawn
extern int g_EditorAction;          // 0..6
extern int g_EditorSlot;            // 0..9
extern int g_EditorPhase;           // 0..1, phase of the two-phase movement fields
extern int g_EditorLink;            // -199..199: an edit also runs over the next or previous records
extern int g_EditorSortMode;        // 0 by spawn time, 1 by kind
extern int g_EditorPasteFirst;      // 0-based first destination of the repeat paste
extern int g_EditorPasteCount;      // 1..220
extern int g_EditorPasteTimeStep;   // spawn-time increase per copy
extern float g_EditorPasteXStep;
extern float g_EditorPasteYStep;
extern float g_EditorPasteSpeedStep;  // per-action start speed increase per copy
extern float g_EditorPasteAccelStep;
extern int g_EditorClearFirst;      // 0-based first record the clear resets
extern int g_EditorClearCount;      // 1..100; 100 or more: the whole page
extern int g_EditorSpawnFirst;      // 1-based first record the spawn copies
extern int g_EditorSpawnCount;      // 1..220
extern int g_EditorLoadSlot;        // 1..10, page or block the loads read
extern int g_EditorTimeShift;       // -9999..9999, the renumber's shift
extern int g_EditorNearIndex;       // 1..256, layout positions edited
extern int g_EditorMiddleIndex;
extern int g_EditorFarIndex;
extern int g_EditorDeleteIndex;     // 1-based, in spawn-time order, of the live enemy deleted
extern int g_EditorRegisterView;    // registration page left column: 0 live enemies, 1 heroine
extern int g_EditorListOffset;      // live enemies skipped before the list's first row

// Every value above, and the test play's start frame, to its value at
// start-up.
void ResetEditorValues();
// What every state change resets: the paste parameters and the load slot.
void ResetEditorPasteValues();
