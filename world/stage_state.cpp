#include "world/stage_state.h"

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
