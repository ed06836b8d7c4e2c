/*
 * Drives a stage by its frame number. RunStageTimeline expects one call for each stage frame,
 * because many events test for one exact frame: a jump of g_StageFrame skips those in between. The
 * mid-boss fights of stages 1 to 3 go first and may move the frame; the stage's own events then
 * run on the result, up to the hand-over to the boss. In stage 6 the timeline raises
 * g_StageExitPhase, UpdateSceneryChange works through the change of scenery while
 * StepShownSceneryFlash times its flash, and the frame is set to 19999 to go on to the boss.
 */
#include "stage/stage_timeline.h"

#include <cstdlib>

#include "boss/boss.h"
#include "boss/later_stage_boss.h"
#include "boss/sixth_boss.h"
#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"
#include "sound/sound_manager.h"
#include "stage/background_tiles.h"
#include "stage/enemy_spawner.h"
#include "stage/hit_resolution.h"
#include "world/beat.h"
#include "world/effects.h"
#include "world/enemy_table_file.h"
#include "world/magic_circle.h"
#include "world/player_date.h"
#include "world/stage_calls.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// --- Walks over the enemies of a list (their definitions).

EnemyTask* EnemyOf(Task* t) { return static_cast<EnemyTask*>(t); }
// The cast is unchecked, so these walks may only be given lists that hold EnemyTask objects. The
// definition can be null, hence the tests at each use.
Enemy* DefinitionOf(Task* t) { return EnemyOf(t)->definition; }

// Reads t->next after fn has returned, so fn must not erase the task it is given; the walks that
// erase use TaskIter instead.
template <class Fn>
void ForEach(TaskList* list, Fn fn) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) fn(t);
}

void ZeroDurability(TaskList* list) {
  ForEach(list, [](Task* t) {
    if (Enemy* d = DefinitionOf(t)) d->durability = 0.0f;
  });
}

// Every enemy of the list goes to action 3 with its action frame counter
// at `frame` (so a frame-count change condition is met at once).
void SwitchToAction3(TaskList* list, int frame) {
  ForEach(list, [frame](Task* t) {
    EnemyOf(t)->action = 3;
    EnemyOf(t)->frame = frame;
  });
}

// Large stage enemies of class D leave the field with the mid-boss.
void LargeTypeDLeave() {
  ForEach(g_EnemyTypeDList, [](Task* t) {
    Enemy* d = DefinitionOf(t);
    if (d != nullptr && d->size > 1.5f) EnemyOf(t)->action = 3;
  });
}

// The three middle tiles of stage 2 jump to row 40 on, keeping their steps.
void ResetMiddleRows() {
  // The first tile goes to row 40; each later one stays on its predecessor's new row, or goes one
  // further if its old row was higher than the predecessor's old row. Rows 5, 5, 6 become 40, 40,
  // 41.
  int previousOld = 0;
  int previousNew = 0;
  bool first = true;
  ForEach(g_MiddleBackGroundList, [&](Task* t) {
    int& row = TileLayoutIndex(t);
    const int old = row;
    if (first) {
      row = 40;
      first = false;
    } else {
      row = old > previousOld ? previousNew + 1 : previousNew;
    }
    previousOld = old;
    previousNew = row;
  });
}

// The fight opens at frame `start` and closes at `end`, or earlier once g_MidBossKills equals
// `kills`.
struct MidBossFight {
  int start;
  int end;
  int kills;
};

void CleanUpAfterFight(int stage, int fight) {
  if (stage == 1 && fight == 2) {
    ZeroDurability(g_EnemyTypeCList);
    ForEach(g_EnemyTypeEList, [](Task* t) {
      if (Enemy* d = DefinitionOf(t)) {
        d->childDelay[1] = 0;
        d->childDelay[2] = 0;
      }
    });
  } else if ((stage == 2 || stage == 3) && fight == 1) {
    LargeTypeDLeave();
  } else if (stage == 2 && fight == 2) {
    SwitchToAction3(g_EnemyTypeEList, 2999);
    ResetMiddleRows();
  } else if (stage == 3 && fight == 2) {
    SwitchToAction3(g_EnemyTypeEList, 999);
  }
}

void OpenFight(int stage, const MidBossFight& f, int& window, int frame) {
  if (frame != f.start) return;
  g_ScrollActive = 0;
  window = 1;
  g_BeatHold = 1;
  // In stage 1 the count is not cleared here, so kills made before the opening frame count towards
  // the first fight.
  if (stage != 1) g_MidBossKills = 0;
}

// Returns the stage frame, moved to the end frame when the fight closes.
int CloseFight(int stage, int fight, const MidBossFight& f, int& window, int frame) {
  // The kill count must match exactly. In stage 1 the first fight opens at 2600; a second kill at
  // frame 3000 closes it and moves the stage straight to 3800, the same frame it reaches when time
  // runs out.
  if (window == 0 || (g_MidBossKills != f.kills && frame != f.end)) return frame;
  g_MidBossKills = 0;
  g_ScrollActive = 1;
  window = 0;
  // Stage 2's second fight keeps the Beat quiet until frame 8800.
  if (!(stage == 2 && fight == 2)) g_BeatHold = 0;
  g_StageFrame = f.end;
  g_StageClock = f.end + 1;
  CleanUpAfterFight(stage, fight);
  return g_StageFrame;
}

// Rows are stages 1 to 3, columns the first and second fight. RunMidBossFights indexes with stage
// - 1, so no other stage may reach it.
constexpr MidBossFight kFights[3][2] = {
    {{2600, 3800, 2}, {5820, 7020, 1}},
    {{2700, 4980, 1}, {5750, 8700, 1}},
    {{5500, 7000, 1}, {8750, 10250, 1}},
};

void RunMidBossFights(int stage) {
  const MidBossFight& first = kFights[stage - 1][0];
  const MidBossFight& second = kFights[stage - 1][1];
  int f = g_StageFrame;
  OpenFight(stage, first, g_MidBossWindow1, f);
  // The frame may have moved to the first fight's end, so the second fight is tested against the
  // returned value.
  f = CloseFight(stage, 1, first, g_MidBossWindow1, f);
  OpenFight(stage, second, g_MidBossWindow2, f);
  CloseFight(stage, 2, second, g_MidBossWindow2, f);
}

// One fade step every third frame: with the range starting after 10500, the steps fall on 10503,
// 10506 and so on.
void Fade(int frame) {
  if (frame % 3 == 0) g_SoundManager.FadeBgmStep();
}

TaskList* StageBossList(int stage) {
  switch (stage) {
    case 1: return g_BossList;
    case 2: return g_SecondBossList;
    case 3: return g_ThirdBossList;
    case 4: return g_FourthBossList;
    case 5: return g_FifthBossList;
    case 6: return g_SixthBossList;
    default: return nullptr;
  }
}

// Every frame of its range until the boss has begun its attacks: the field
// is cleared of bullets, the Beat held, and then the stage hands over to the
// boss novel or the boss warning.
void BossArrivalCheck(int stage) {
  DropAllBulletsAsPoints();
  SetBeatCountdown(89);
  g_NovelActive = 1;
  TaskList* bosses = StageBossList(stage);
  if (bosses == nullptr || bosses->Empty()) return;
  // Stage 5 keeps scrolling while its boss arrives and stops by itself at frame 13300.
  if (stage != 5) g_ScrollActive = 0;
  if (!BossStarted(bosses->First())) return;
  if (g_NoNovelMode == 0) {
    StartStageLetter(StagePages::BeforeBoss);
    SetStateDirect(GameState::StageNovel);
  } else {
    g_StateCounter = 0;
    SetStateDirect(GameState::BossWarning);
  }
}

// The stage-6 novels at their frames; with novels off or in the editor the
// stage goes on.
void Stage6Novel(StagePages pages) {
  g_NovelActive = 1;
  // Cleared before the early return, because Stage6 tests for a count of 1 on every frame and
  // would otherwise repeat its jump when novels are off.
  if (pages == StagePages::AfterMidBoss) g_MidBossKills = 0;
  if (g_NoNovelMode != 0 || g_EditorMode != 0) return;
  ClearList(g_LetterList);
  StartStageLetter(pages);
  SetStateDirect(GameState::StageNovel);
}

// Stage 4 at frame 8900: the mirrors break into particles.
void MirrorBurst() {
  if (g_MirrorThorezList == nullptr) return;
  // Each particle takes five draws, so a mirror uses 250 at quality level 0 and none at level 2 or
  // above. They come from g_Random, which leaves g_EnemyRandom, the generator a replay seeds, at
  // the same point whatever the quality.
  const int particles = g_QualityLevel == 0 ? 50 : g_QualityLevel == 1 ? 10 : 0;
  TaskIter it(g_MirrorThorezList);
  while (it.HasNext()) {
    auto* mirror = static_cast<Move*>(it.Next());
    for (int i = 0; i < particles; ++i) {
      int dx = static_cast<int>(g_Random.Next() % 50u);
      if (g_Random.Next() & 1u) dx = -dx;
      int dy = static_cast<int>(g_Random.Next() % 50u);
      if (g_Random.Next() & 1u) dy = -dy;
      const int angle = BurstAngle(g_Random.Next());
      MakePhotonParticle(mirror->x + static_cast<float>(dx), mirror->y + static_cast<float>(dy), angle, 3.0f);
    }
    // The mirror goes last, since its position is read for every particle.
    it.EraseCurrent();
  }
}

// A list that was never made counts as empty. The boss lists are not looked at.
bool NoStage6EnemiesLeft() {
  for (TaskList* list : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList,
                         g_EnemyTypeEList, g_KnightList}) {
    if (list != nullptr && !list->Empty()) return false;
  }
  return true;
}

void Stage1(int f) {
  if (f == 10400) {
    g_ScrollActive = 0;
    g_BeatHold = 1;
  }
  if (f > 10500) Fade(f);
  if (f > 10700) {
    ZeroDurability(g_EnemyTypeDList);
    BossArrivalCheck(1);
  }
}

void Stage2(int f) {
  // This frame lies inside the second mid-boss fight (5750 to 8700). A kill before it moves the
  // stage to 8700, and the new defences are then never set.
  if (f == 7250) {
    ForEach(g_EnemyTypeEList, [](Task* t) {
      if (Enemy* d = DefinitionOf(t)) {
        d->nearDefence = 50;
        d->farDefence = 25;
        d->rushNearDefence = 25;
        d->rushFarDefence = 50;
        d->arsMagnaDefence = 500;
      }
    });
  }
  if (f == 8800) g_BeatHold = 0;
  if (f == 10200) g_BeatHold = 1;
  if (f > 10250) Fade(f);
  if (f > 10450) BossArrivalCheck(2);
}

void Stage3(int f) {
  if (f == 11300) g_BeatHold = 1;
  if (f > 11500) Fade(f);
  if (f > 11700) {
    ZeroDurability(g_EnemyTypeAList);
    ZeroDurability(g_EnemyTypeBList);
    BossArrivalCheck(3);
  }
}

void Stage4(int f) {
  // Frames 6601 to 6899 are skipped; the local f moves too, so the tests below see 6900.
  if (f == 6600) {
    f = g_StageFrame = 6900;
    g_StageClock = 6901;
  }
  if (f == 8900) MirrorBurst();
  if (f == 12300) g_BeatHold = 1;
  if (f > 12500) Fade(f);
  if (f > 12600) BossArrivalCheck(4);
}

void Stage5(int f) {
  if (f == 3250) g_BeatHold = 1;
  if (f == 7700) g_BeatHold = 0;
  if (f == 10000) g_BeatHold = 1;
  if (f > 12700) {
    Fade(f);
    BossArrivalCheck(5);
  }
  if (f == 12900) ClearList(g_WaterList);
  if (f == 13300) {
    g_ScrollActive = 0;
    ForEach(g_NearBackGroundList, [](Task* t) { SetTileSpeed(t, 0.0f, -4.0f); });
  }
}

void Stage6(int f) {
  ApplyStage6Scroll(f);
  if (f == 3529) g_BeatHold = 1;
  if (f == 4350) ZeroDurability(g_KnightList);
  if (f == 4400) Stage6Novel(StagePages::BeforeMidBoss);
  // ApplyStage6Scroll has just stopped the scroll for 5545. With no mid-boss left there is nothing
  // to wait for, and landing on 7899 lets the next frame, 7900, start the scroll again.
  if (f == 5545 && (g_BossList == nullptr || g_BossList->Empty())) {
    f = g_StageFrame = g_StageClock = 7899;
  }
  if (f == 8572) g_BeatHold = 0;
  if (f == 12700) g_BeatHold = 1;
  // Phase 1 is raised again on every frame of this range while the field is empty.
  // UpdateSceneryChange ends it by moving to 19999, outside the range, so the change does not
  // start over.
  if (f >= 13434 && f <= 18003 && NoStage6EnemiesLeft()) {
    g_StageExitPhase = 1;
    for (TaskList* list : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList,
                           g_EBulletTypeDList, g_EBulletTypeEList}) {
      ConvertBulletsToPoints(list);
    }
  }
  if (g_MidBossKills == 1) {
    Stage6Novel(StagePages::AfterMidBoss);
    // A kill before 5545 leaves the frame alone; the stage then runs on to 5545 and takes the jump
    // above.
    if (f >= 5545) f = g_StageFrame = g_StageClock = 7779;
  }
  if (f > 13200) Fade(f);
  if (f == 20000) g_BeatHold = 1;
  if (f > 20000) {
    Fade(f);
    BossArrivalCheck(6);
  }
}

}  // namespace

// A frame that is itself a change returns that change. Returning the first match relies on
// kStage6ScrollChanges being in ascending order; -1 means no change is left.
int NextStage6ScrollChange(int frame) {
  for (int change : kStage6ScrollChanges) {
    if (change >= frame) return change;
  }
  return -1;
}

// For a frame that is not listed nothing is written, so the caller must give both outputs a value
// first.
void Stage6ScrollAfter(int change, float* sx, float* sy) {
  switch (change) {
    case 2025:
      *sx = 0.0f;
      *sy = 1.0f;
      break;
    case 3529:
    case 7900:
    case 12092:
      *sx = 1.0f;
      *sy = 0.0f;
      break;
    case 8572:
      *sx = 0.0f;
      *sy = -1.0f;
      break;
    case 13434:
      *sx = 0.0f;
      *sy = 0.0f;
      break;
    default:
      break;
  }
}

void ApplyStage6Scroll(int frame) {
  // Stops the scroll but leaves the direction as it was, hence the return before the change table
  // is searched.
  if (frame == 5545) {
    g_ScrollActive = 0;
    return;
  }
  if (frame == 7900) g_ScrollActive = 1;
  bool isChange = false;
  for (int change : kStage6ScrollChanges) isChange = isChange || change == frame;
  if (!isChange) return;
  float x = 0.0f;
  float y = 0.0f;
  Stage6ScrollAfter(frame, &x, &y);
  SetBackgroundScroll(x, y);
}

void SetBackgroundScroll(float x, float y) {
  ForEach(g_MiddleBackGroundList, [x, y](Task* t) { SetMiddleTileDirection(t, x, y); });
  // The circles take a velocity, the opposite sign of the tiles' direction: a scroll of (1, 0)
  // moves them by (-1, 0).
  ForEach(g_MagicCircleList, [x, y](Task* t) { SetMagicCircleVelocity(t, -x, -y); });
}

void DropListBulletsAsPoints(TaskList* list) {
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto* bullet = static_cast<Move*>(it.Next());
    DropPointItem(bullet->x, bullet->y);
    it.EraseCurrent();
  }
}

void DropAllBulletsAsPoints() {
  for (TaskList* list : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList,
                         g_EBulletTypeDList, g_EBulletTypeEList}) {
    DropListBulletsAsPoints(list);
  }
}

void RunStageTimeline() {
  const int stage = g_Stage;
  if (g_StageFrame == 1) g_BeatHold = 1;
  if (g_StageFrame == 200) g_BeatHold = 0;
  if (stage >= 1 && stage <= 3) RunMidBossFights(stage);
  // Read only now, because closing a mid-boss fight may have moved the frame.
  const int f = g_StageFrame;
  switch (stage) {
    case 1: Stage1(f); break;
    case 2: Stage2(f); break;
    case 3: Stage3(f); break;
    case 4: Stage4(f); break;
    case 5: Stage5(f); break;
    case 6: Stage6(f); break;
    default: break;
  }
}

// Both phases share the sub-state and the counters, so a value left behind would make the next
// change begin in the middle.
void ClearSceneryChange() {
  g_StageExitPhase = 0;
  g_ScenerySubState = 0;
  g_SceneryCounter = 0;
  g_SceneryFlash = 0;
  g_SceneryFlashCounter = 0;
}

// Counts only while unpaused. Clearing g_SceneryFlash at the end is the signal that sub-state 1 of
// both phases waits for; without these calls the change would never go on.
void StepShownSceneryFlash() {
  if (g_SceneryFlash == 0 || g_Paused != 0) return;
  if (g_SceneryFlashCounter > kSceneryFlashLastShown) {
    g_SceneryFlash = 0;
    g_SceneryFlashCounter = 0;
  } else {
    g_SceneryFlashCounter += 1;
  }
}

void UpdateSceneryChange() {
  float& x = g_PlayerDate.position[0];
  if (g_StageExitPhase == 1) {
    switch (g_ScenerySubState) {
      case 0:
        x += 2.0f;
        if (g_PlayerDate.facing == 0) g_ActionFlags->flags[4] = 1;
        if (x > 850.0f) {
          g_ScenerySubState = 1;
          g_SceneryFlash = 1;
          g_SceneryCounter = 0;
        }
        break;
      case 1:
        g_SceneryCounter += 1;
        // The swap has to come before the flash ends: once g_SceneryFlash is 0 the sub-state moves
        // on, the counter stops, and neither the new tiles nor the boss would be made.
        if (g_SceneryCounter == 105) {
          ClearList(g_NearBackGroundList);
          ClearList(g_MiddleBackGroundList);
          for (int i = 0; i < 2; ++i) {
            MakeMiddleBackGround(384.0f * static_cast<float>(i) + 240.0f, 240.0f, 0.0f, 0.0f, i + 17, 0,
                                 0.5f, 0.005f);
          }
          g_BossFormTime = kBossFormTimeStart;
          if (Enemy* boss = TailRecord(13, 507)) MakeSixthBoss(*boss, 0);
        }
        if (g_SceneryFlash == 0) {
          x = -50.0f;
          g_PlayerDate.position[1] = 240.0f;
          g_ScenerySubState = 2;
        }
        break;
      case 2:
        x += 2.0f;
        // From -50 at 2 a frame, the heroine passes 150 on the 101st step. Frame 19999 then leads
        // into the stage's events at 20000 and the boss arrival after it.
        if (x > 150.0f) {
          g_ScenerySubState = 0;
          g_StageExitPhase = 0;
          g_SceneryCounter = 0;
          g_StageFrame = g_StageClock = 19999;
        }
        break;
      default:
        break;
    }
    return;
  }
  if (g_StageExitPhase != 2) return;
  switch (g_ScenerySubState) {
    case 0:
      g_ScenerySubState = 1;
      g_SceneryFlash = 1;
      g_SceneryCounter = 0;
      break;
    case 1:
      g_SceneryCounter += 1;
      if (g_SceneryCounter == 105) {
        ClearList(g_NearBackGroundList);
        ClearList(g_MiddleBackGroundList);
        ClearList(g_FarBackGroundList);
        const float xs[4] = {256.0f, 640.0f, 920.0f, 1304.0f};
        for (int i = 0; i < 4; ++i) MakeFarBackGround(xs[i], 256.0f, 3.0f, 0.0f, 2 + i % 2, 0);
        g_ScrollActive = 1;
        ClearList(g_DebrisList);
      }
      if (g_SceneryFlash == 0) {
        g_ScenerySubState = 2;
        g_SceneryCounter = 0;
        // The boss is told to go on only after the flash, when the new background is in place.
        ForEach(g_SixthBossList, [](Task* t) { SetSixthBossGoOn(t); });
      }
      break;
    case 2: {
      bool done = false;
      // One boss task in phase 3 is enough. With an empty list this sub-state keeps waiting.
      ForEach(g_SixthBossList, [&done](Task* t) { done = done || SixthBossPhase(t) == 3; });
      if (done) g_ScenerySubState = 3;
      break;
    }
    case 3:
      g_ScenerySubState = 0;
      g_StageExitPhase = 0;
      g_SceneryCounter = 0;
      break;
    default:
      break;
  }
}
