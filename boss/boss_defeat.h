// The end of a stage's boss: 300 frames of explosions (the boss vanishes
// for the last 50 of them), 50 quiet frames, then the stage ends: the
// editor restarts it, a game without story scenes goes to the stage result
// with its tally, a story game shows the after-boss scene first. The
// stage-6 boss's defeat brings in its final form instead. And the tally of
// the stage result's bonuses, added to the score times the Beat factor.
#pragma once

#include "world/stage_state.h"  // the bonuses it sets

#include <cstdint>

class Task;


// Once per frame while g_BossDefeated is set, by stage.
void BossDefeatStage1();
void BossDefeatStage2();
void BossDefeatStage3();
void BossDefeatStage4();
void BossDefeatStage5();
void BossDefeatStage6();

// The countdown values at which the standard sequence sets off an
// explosion on the boss.
bool IsDefeatExplosionFrame(int countdown);

// The stage ends after its boss (deleted here when given).
void EndStageAfterBoss(Task* boss);

// The bonuses of the stage, added to the score on entering the result.
void TallyStageScore();
// Adds `points` to the two-part score (billions and the rest).
void AddToScore(std::int64_t points);
