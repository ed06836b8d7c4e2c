// STAND-INS: see pending_stage_calls.h. Each body is the least that lets a
// stage run until its owner brings the real thing.
#include "stage/pending_stage_calls.h"

// The makers return nothing, so a caller cannot tell from the call itself that no enemy was added.
void MakeCentipede(Enemy&, int) {}
void MakeKnight(Enemy&) {}
// For the move routines 1 means keep: returning 0 would have the world update delete the object on
// its first frame.
int MoveKnight(Task*) { return 1; }
int MoveRocketPunch(Task*) { return 1; }
int MoveJewel(Task*) { return 1; }
int MoveAnchor(Task*) { return 1; }
int MoveCentipede(Task*) { return 1; }
int MoveLance(Task*) { return 1; }
int MoveBit(Task*) { return 1; }
// The same rule holds for the pair test, where 1 lets the segment live on after meeting a
// partition.
int CentipedeHitTest(Task*, Task*) { return 1; }

void MakeBoss(Enemy&, int) {}
void MakeSecondBoss(Enemy&, int) {}
void MakeThirdBoss(Enemy&, int) {}
void MakeFourthBoss(Enemy&, int, int, int) {}
void MakeFifthBoss(Enemy&, int) {}
void MakeSixthBoss(Enemy&) {}
int MoveBoss(Task*) { return 1; }
int MoveSecondBoss(Task*) { return 1; }
int MoveThirdBoss(Task*) { return 1; }
int MoveFourthBoss(Task*) { return 1; }
int MoveFifthBoss(Task*) { return 1; }
int MoveSixthBoss(Task*) { return 1; }
// Reads as a boss that has not begun its attacks, whichever task is passed.
int BossStarted(Task*) { return 0; }
void SetSixthBossGoOn(Task*) {}
int SixthBossPhase(Task*) { return 0; }
void BossFormStage1() {}
void BossFormStage2() {}
void BossFormStage3() {}
void BossFormStage4() {}
void BossFormStage5() {}
void BossFormStage6() {}
void MidBossStage6() {}
void BossDefeatStage1() {}
void BossDefeatStage2() {}
void BossDefeatStage3() {}
void BossDefeatStage4() {}
void BossDefeatStage5() {}
void BossDefeatStage6() {}

void ResetStageOverlays() {}

// Both flags start at 0, meaning no replay is playing and none may earn card pieces.
int g_ReplayPlaying = 0;
int g_ReplayCollects = 0;
bool ReplaySavable() { return false; }
std::uint32_t ReplayStoredSeed() { return 0; }
void RestartReplayRecorder(std::uint32_t) {}
void RestartReplayRecorder() {}
void RestoreReplaySavedValues() {}

// False tells the caller that no page task exists.
bool StartStageLetter(StagePages) { return false; }

void LoadHeroineTexturesFromPack() {}
