#include "core/flow/pending_updates.h"

int g_StaffRollFrame = 0;
void ZeroEndingCounters() { g_StaffRollFrame = 0; }
void ClearEndingLetters() {}

void ClearLetters() {}
void UpdateLetters() {}
bool LetterRunning() { return false; }
bool StartLetter(NovelPages) { return false; }
void DeleteStageNovelPages() {}
void DeleteBossNovelPages() {}
void DeleteAllNovelPages() {}
void ReleaseAdvTextures() {}


int32_t AddClampedInt(int32_t* value, float step, float maximum, float minimum, int wrap) {
  float v = static_cast<float>(*value) + step;
  if (wrap) {
    if (v > maximum) {
      v = minimum + (v - maximum) - 1.0f;
      if (v > maximum) v = maximum;
    } else if (v < minimum) {
      v = maximum - (minimum - v) + 1.0f;
      if (v < minimum) v = minimum;
    }
  } else {
    if (v > maximum) v = maximum;
    if (v < minimum) v = minimum;
  }
  *value = static_cast<int32_t>(v);
  return *value;
}
int g_EditorRecord = 0;
int g_EditorFieldPage = 0;
int g_EditorAction = 0;
int g_EditorSlot = 0;
int g_EditorLink = 0;
int g_EditorRegisterView = 0;
int g_EditorClearFirst = 0;
int g_EditorClearCount = 1;
void EditorResetRecord(int) {}
void EditorEditPageRow(int) {}
void EditorEditPageColumn(int) {}
void EditorRegisterPageRow(int) {}
void EditorRegisterPageColumn(int) {}
void EditorTypeDigit(int) {}
void EditorAdjustField(int) {}
void EditorResetField() {}
void EditorDropDigit() {}
void EditorCommand() {}
void EditorMenuCommand() {}
void EditorSpawnRegistered() {}
void EditorDeleteMarked() {}
void SaveEditPage() {}
void LoadEditPage() {}
void SaveRegisteredEnemies() {}
void LoadRegisteredEnemies() {}
void ExportStageEnemyFile() {}
