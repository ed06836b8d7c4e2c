// The state of the running stage and run: clocks, spawner position, boss
// timers, the special's counters, the timeline's windows and flags. Set up
// by StartStage, moved by the play step, the spawner, the timeline and the
// classes that live on the field. All 32-bit.
#pragma once

#include <array>
#include <cstdint>

// --- Clocks and the spawner.
extern int g_StageClock;        // the stage's running frame count
extern int g_StageFrame;        // g_StageClock as it was at the start of this update
extern int g_EditorStartFrame;  // where the stage clock starts (0 unless the editor set it)
extern int g_NextSpawnIndex;    // first table record the spawner looks at

// --- Bosses. Form timers in frames by form index 0..3; a form ends when
// its timer reaches 0.
inline constexpr std::array<int, 4> kBossFormTimeStart = {3600, 3600, 7200, 10800};
extern std::array<int, 4> g_BossFormTime;
extern int g_BossDefeated;        // non-zero during a defeat sequence
extern int g_BossTitleCardState;  // non-zero while the boss title card runs

// --- The special (Ars Magna).
extern int g_ArsMagnaTimer;           // frames left of the running special, 0 when none
extern int g_ArsMagnaRequest;         // 1 from the release until the cut-in takes it
extern int g_MeteorImpactCount;       // meteor impacts of this frame
extern int g_SpiritFormationRequest;  // the spirits' formation change
extern int g_SpecialInBoss;           // a special was used in the boss battle

// --- Beat meter.
extern int g_BeatHold;   // 1 during the quiet stretches: the chain does not decay
extern int g_BeatLevel;  // 0..3 from the chain count (200, 500, 777)

// --- Hits taken.
extern int g_HitThisStage;
extern int g_HitInBoss;
extern int g_HitThisRun;
extern int g_RunMaxBeat;  // the run's highest Beat count

// --- Score milestones (score fold).
extern float g_LifeCeiling;
extern int g_ScoreMilestone;
extern int g_BeatMilestone;

// --- Timeline.
extern int g_MidBossWindow1;  // 1 while the stage's first mid-boss fight runs
extern int g_MidBossWindow2;  // 1 while the second one runs
extern int g_MidBossKills;    // mid-boss parts destroyed in the running fight
extern int g_TimeStopTick;    // alternates while the half-speed special runs
extern int g_ShakeFrames;     // frames of screen shake left

// --- Stage-6 scenery changes: 0, 1 before the boss, 2 after it.
extern int g_StageExitPhase;
extern int g_ScenerySubState;  // 0..3
extern int g_SceneryCounter;
extern int g_SceneryFlash;         // the white flash of a scenery change shows
extern int g_SceneryFlashCounter;  // its frames: 0..210 shown, 211 blank, then both end

// --- The stage tally: what the boss's defeat and the result screen count.
extern int g_MeleeHitCount;   // cross-range hits this stage
extern int g_MaxBeat;         // the stage's highest Beat count
extern int g_NoBossArsMagna;  // no special used in the boss battle
extern int g_BossTimeLeft;    // form time left when the forms of the stage ended, summed
// The stage result's bonuses (the result screen draws them).
extern int g_LifeBonus;
extern int g_MeleeBonus;
extern int g_BeatBonus;
extern int g_NoEscapeBonus;
extern int g_NoArsMagnaBonus;
extern int g_TimeBonus;
// Zeroes the tally's counts and the six bonuses (not the two flags).
void ClearStageTally();

// --- The HUD's slide, which the Beat meter follows: 0 (down) to -80
// (raised); every top-panel element adds it to its y.
extern int g_HudSlideY;
