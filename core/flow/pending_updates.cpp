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
