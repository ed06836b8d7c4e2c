/*
 * Defines the globals of the running stage and two ways to reset them.
 * ResetStageStateToInitialValues puts each of them, and the heroine's record, back to its starting
 * value, calling ClearStageTally for the tally's share. The starting values are written twice, at
 * the definition and in the reset, so a change or a new global has to be made in both places.
 */
#include "world/stage_state.h"

#include "core/globals.h"
#include "world/player_date.h"

int g_StageClock = 0;
int g_StageFrame = 0;
int g_EditorStartFrame = 0;
int g_NextSpawnIndex = 0;

std::array<int, 4> g_BossFormTime = kBossFormTimeStart;
int g_BossDefeated = 0;
int g_BossTitleCardState = 0;

int g_ArsMagnaTimer = 0;
int g_ArsMagnaRequest = 0;
int g_MeteorImpactCount = 0;
int g_SpiritFormationRequest = 0;
int g_SpecialInBoss = 0;

int g_BeatHold = 0;
int g_BeatLevel = 0;

int g_HitThisStage = 0;
int g_HitInBoss = 0;
int g_HitThisRun = 0;
int g_RunMaxBeat = 0;

float g_LifeCeiling = 100.0f;
// Starts at 1, unlike g_BeatMilestone, so the reset cannot simply zero everything.
int g_ScoreMilestone = 1;
int g_BeatMilestone = 0;

int g_MidBossWindow1 = 0;
int g_MidBossWindow2 = 0;
int g_MidBossKills = 0;
int g_TimeStopTick = 0;
int g_ShakeFrames = 0;

int g_StageExitPhase = 0;
int g_ScenerySubState = 0;
int g_SceneryCounter = 0;
int g_SceneryFlash = 0;
int g_SceneryFlashCounter = 0;

int g_MeleeHitCount = 0;
int g_MaxBeat = 0;
int g_NoBossArsMagna = 0;
int g_BossTimeLeft = 0;
int g_LifeBonus = 0;
int g_MeleeBonus = 0;
int g_BeatBonus = 0;
int g_NoEscapeBonus = 0;
int g_NoArsMagnaBonus = 0;
int g_TimeBonus = 0;

int g_HudSlideY = 0;

void ResetStageStateToInitialValues() {
  // The heroine's record too: what her drawing turns and counts (the second
  // heroine's spin, the swing) is set by a stage's start, which a fresh
  // program has not had.
  g_PlayerDate = PlayerDate{};
  g_StageClock = 0;
  g_StageFrame = 0;
  g_EditorStartFrame = 0;
  g_NextSpawnIndex = 0;
  // Copies the whole array, restoring all four form timers however far they have run down.
  g_BossFormTime = kBossFormTimeStart;
  g_BossDefeated = 0;
  g_BossTitleCardState = 0;
  g_ArsMagnaTimer = 0;
  g_ArsMagnaRequest = 0;
  g_MeteorImpactCount = 0;
  g_SpiritFormationRequest = 0;
  g_SpecialInBoss = 0;
  g_BeatHold = 0;
  g_BeatLevel = 0;
  g_HitThisStage = 0;
  g_HitInBoss = 0;
  g_HitThisRun = 0;
  g_RunMaxBeat = 0;
  g_LifeCeiling = 100.0f;
  g_ScoreMilestone = 1;
  g_BeatMilestone = 0;
  g_MidBossWindow1 = 0;
  g_MidBossWindow2 = 0;
  g_MidBossKills = 0;
  g_TimeStopTick = 0;
  g_ShakeFrames = 0;
  g_StageExitPhase = 0;
  g_ScenerySubState = 0;
  g_SceneryCounter = 0;
  g_SceneryFlash = 0;
  g_SceneryFlashCounter = 0;
  // Cleared here because ClearStageTally leaves this flag alone.
  g_NoBossArsMagna = 0;
  ClearStageTally();
  g_HudSlideY = 0;
}

// g_RunMaxBeat is not touched: it belongs to the run and must outlast a stage's tally.
void ClearStageTally() {
  g_MeleeHitCount = 0;
  g_MaxBeat = 0;
  g_BossTimeLeft = 0;
  g_LifeBonus = 0;
  g_MeleeBonus = 0;
  g_BeatBonus = 0;
  g_NoEscapeBonus = 0;
  g_NoArsMagnaBonus = 0;
  g_TimeBonus = 0;
}
