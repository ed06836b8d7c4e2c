/*
 * Holds the enemy editor's selection and command parameters as plain globals and puts them back to
 * their start-up values. ResetEditorValues runs ResetEditorPasteValues first and then sets the
 * rest, so the smaller reset is part of the larger one.
 */
#include "editor/editor_state.h"

#include "world/stage_state.h"

int g_EditorRecord = 0;
int g_EditorFieldPage = 0;
int g_EditorAction = 0;
int g_EditorSlot = 0;
int g_EditorPhase = 0;
int g_EditorLink = 0;
int g_EditorSortMode = 0;
int g_EditorPasteFirst = 0;
// Counts and 1-based indices start at 1 because 0 lies outside their range.
int g_EditorPasteCount = 1;
int g_EditorPasteTimeStep = 0;
float g_EditorPasteXStep = 0.0f;
float g_EditorPasteYStep = 0.0f;
float g_EditorPasteSpeedStep = 0.0f;
float g_EditorPasteAccelStep = 0.0f;
int g_EditorClearFirst = 0;
int g_EditorClearCount = 1;
int g_EditorSpawnFirst = 1;
int g_EditorSpawnCount = 1;
int g_EditorLoadSlot = 1;
int g_EditorTimeShift = 0;
int g_EditorNearIndex = 1;
int g_EditorMiddleIndex = 1;
int g_EditorFarIndex = 1;
int g_EditorDeleteIndex = 1;
int g_EditorRegisterView = 0;
int g_EditorListOffset = 0;

void ResetEditorPasteValues() {
  g_EditorPasteFirst = 0;
  g_EditorPasteCount = 1;
  g_EditorPasteTimeStep = 0;
  g_EditorPasteXStep = 0.0f;
  g_EditorPasteYStep = 0.0f;
  g_EditorPasteSpeedStep = 0.0f;
  g_EditorPasteAccelStep = 0.0f;
  g_EditorLoadSlot = 1;
}

void ResetEditorValues() {
  // Covers the paste parameters and the load slot, which is why they are not repeated below.
  ResetEditorPasteValues();
  g_EditorRecord = 0;
  g_EditorFieldPage = 0;
  g_EditorAction = 0;
  g_EditorSlot = 0;
  g_EditorPhase = 0;
  g_EditorLink = 0;
  g_EditorSortMode = 0;
  g_EditorClearFirst = 0;
  g_EditorClearCount = 1;
  g_EditorSpawnFirst = 1;
  g_EditorSpawnCount = 1;
  g_EditorTimeShift = 0;
  g_EditorNearIndex = 1;
  g_EditorMiddleIndex = 1;
  g_EditorFarIndex = 1;
  g_EditorDeleteIndex = 1;
  g_EditorRegisterView = 0;
  g_EditorListOffset = 0;
  g_EditorStartFrame = 0;
}
