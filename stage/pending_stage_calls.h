// ===========================================================================
// STAND-INS. What the shooting field (set-up, spawner, world update, play
// step and timeline) calls of classes and passes that are not in the game
// yet. Each has the least body that lets a stage run: makers make nothing,
// per-object routines keep the object, passes do nothing. Whoever brings the
// real thing deletes its entry here (and its body in pending_stage_calls.cpp)
// and the callers include the real header instead.
//
//   Centipede, Knight, move routines, the centipede's
//     wall test                                       -> the enemy classes
//   enemy bullet routines                             -> enemy bullets
//   Boss .. SixthBoss, form handlers, defeat          -> the bosses
//   replays, novel pages                              -> replays, novels
// ===========================================================================
#pragma once

#include <cstdint>

#include "enemy/enemy_record.h"
#include "frontend/save_data.h"

class Task;
class TaskList;

// --- Enemies.
void MakeCentipede(Enemy& record, int segment);
void MakeKnight(Enemy& record);
// Per-class move routines of the world update; 0 deletes the object.
int MoveKnight(Task* knight);
int MoveRocketPunch(Task* punch);
int MoveJewel(Task* jewel);
int MoveAnchor(Task* anchor);
int MoveCentipede(Task* segment);
int MoveLance(Task* lance);
// One Bit's frame: EnemyTask::CheckActionChange, then Bit::Move.
int MoveBit(Task* bit);
// Pair test; 0 deletes the first object named.
int CentipedeHitTest(Task* segment, Task* partition);  // Centipede::HitTest

// --- Bosses.
void MakeBoss(Enemy& record, int form);
void MakeSecondBoss(Enemy& record, int form);
void MakeThirdBoss(Enemy& record, int form);
void MakeFourthBoss(Enemy& record, int a, int b, int c);
void MakeFifthBoss(Enemy& record, int form);
void MakeSixthBoss(Enemy& record);
int MoveBoss(Task* boss);
int MoveSecondBoss(Task* boss);
int MoveThirdBoss(Task* boss);
int MoveFourthBoss(Task* boss);
int MoveFifthBoss(Task* boss);
int MoveSixthBoss(Task* boss);
// The boss has begun its attacks (its started flag).
int BossStarted(Task* boss);
// SixthBoss: the go-on flag of the after-boss scenery change, the phase field.
void SetSixthBossGoOn(Task* boss);
int SixthBossPhase(Task* boss);
void BossFormStage1();
void BossFormStage2();
void BossFormStage3();
void BossFormStage4();
void BossFormStage5();
void BossFormStage6();
void MidBossStage6();
void BossDefeatStage1();
void BossDefeatStage2();
void BossDefeatStage3();
void BossDefeatStage4();
void BossDefeatStage5();
void BossDefeatStage6();

// --- What the stage start resets in overlays not built yet: the boss title
// card's phase (-1) and counters, the word the Boss constructor sets.
void ResetStageOverlays();

// --- Replays.
extern int g_ReplayPlaying;
// Card pieces may be earned while this replay plays.
extern int g_ReplayCollects;
// The recording of this run may still be saved (Replay::savable).
bool ReplaySavable();
// The seed stored in the replay being played.
std::uint32_t ReplayStoredSeed();
// The recorder starts over: seed stored for the header, counters 0, name
// "AAA", recorded frames discarded, its flag 1.
void RestartReplayRecorder(std::uint32_t seed);
void RestartReplayRecorder();
// During playback: the four values saved when playback started go back
// into the live globals.
void RestoreReplaySavedValues();

// --- Novel pages shown by the stage (a Letter over them); false when no
// page task could be made.
enum class StagePages { BeforeMidBoss, AfterMidBoss, BeforeBoss };
bool StartStageLetter(StagePages pages);

// --- Stage pictures (editor branch of the stage start).
void LoadHeroineTexturesFromPack();
