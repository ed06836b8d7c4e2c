// The edit page's operations on whole records: the repeat paste, the sort,
// the clear and the renumber of the page; and the live test enemies: spawning
// the page's records as live enemies, collecting them back onto the page,
// deleting one and clearing them all.
#pragma once

// Copies of the edited record into the records from g_EditorPasteFirst on,
// g_EditorPasteCount of them, each with its increments of spawn time, start
// point and per-action speed and acceleration (upper caps only). A
// destination at or past 220 - count is never written.
void EditorRepeatPaste();
// Stable sort of records 0..199: mode 0 by spawn time, blank records (spawn
// time 1) last; mode 1 by kind. Other modes do nothing.
void EditorSortPageByTime(int mode);
// Enemy::Reset on g_EditorClearCount records from g_EditorClearFirst (all
// 220 from a count of 100), never past record 219.
void EditorClearMarked();
// Shifts the spawn time of records g_EditorRecord..219 by g_EditorTimeShift;
// 0 stays 0, and nothing goes below 1.
void EditorRenumber();

// The live enemies (pool A's in list order, then B's ...) copied onto the
// page from record 0, at most 220.
void EditorCollectLiveEnemies();
// Removes the g_EditorDeleteIndex-th live enemy in spawn-time order and
// frees its registered slot; nothing when fewer are alive.
void EditorDeleteMarked();
// Copies g_EditorSpawnCount page records from g_EditorSpawnFirst into free
// registered slots and makes a live enemy of each; says so when the slots or
// the page run out first.
void EditorSpawnRegistered();
// Frees every registered slot and deletes every live enemy.
void EditorClearRegistered();
