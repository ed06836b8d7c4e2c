#include "boss/boss_defeat.h"

#include <algorithm>

#include "boss/boss.h"
#include "boss/boss_forms.h"
#include "boss/fifth_boss.h"
#include "boss/fourth_boss.h"
#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "sound/sound_manager.h"
#include "world/beat.h"
#include "world/enemy_table_file.h"
#include "world/player_date.h"
#include "world/stage_calls.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

constexpr int kDefeatFrames = 300;
constexpr int kQuietEnd = -50;
constexpr int kBlankFrom = 50;
constexpr std::int64_t kBillion = 1000000000;

BossServices& Svc() { return g_BossServices; }

void ClearShake() {
  g_ShakeOffsetY = 0;
  g_ShakeOffsetX = 0;
  g_ShakeFrames = 0;
}

// An explosion over the boss, the screen shaking, its sound.
void Blast(const EnemyTask& b) {
  Svc().explosion(b.spriteCorners, 4 - g_QualityLevel, 0);
  g_ShakeFrames = 20;
  PostBossEffect(kBossExplosionChannel, 1);
}

// The shared corners all on the boss's centre (a point for the blasts).
void CornersOnCentre(const EnemyTask& b) {
  for (Point2f& p : g_QuadCorners.corner) p = {b.hitCentre[0], b.hitCentre[1]};
}

// The final form's last words come from its own file.
void FinalFormVoice() {
  g_SoundManager.StopChannel2();
  const std::uint32_t r = g_Random.Next();
  g_SoundManager.PlayVoiceFile("boss6", 35 + static_cast<std::int32_t>(r & 1u), kBossVoiceChannel);
}

// One frame of the standard sequence; true once the quiet frames are over.
bool StandardDefeat(EnemyTask& b, std::int32_t& c, bool lasers, bool finalForm) {
  if (c > 0) {
    if (c == kDefeatFrames) {
      if (finalForm) {
        FinalFormVoice();
      } else {
        PostBossVoice(14, 3);
      }
    }
    if (IsDefeatExplosionFrame(c)) Blast(b);
    // The lasers keep closing while everything else stands.
    if (lasers) UpdateList(g_LaserTypeAList);
    if (c == kBlankFrom) {
      CornersOnCentre(b);
      Svc().explosion(g_QuadCorners, 1, 3);
      Svc().explosion(g_QuadCorners, 1, 2);
    }
    if ((c < 150 && c % 5 == 0) || (c >= 150 && c % 10 == 0)) {
      CornersOnCentre(b);
      Svc().explosion(g_QuadCorners, 1, 1);
    }
    if (c <= kBlankFrom) b.definition->colour = 0;
    --c;
    return false;
  }
  if (c > kQuietEnd) {
    --c;
    return false;
  }
  return true;
}

// Walks a one-body stage's list; the end step ends the walk.
template <class B>
void WalkStandard(TaskList* list, bool lasers) {
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    B& b = *static_cast<B*>(it.Next());
    if (StandardDefeat(b, b.defeatCountdown, lasers, false)) {
      EndStageAfterBoss(&b);
      return;
    }
  }
}

bool Stage6FormTwoExplosion(int c) {
  switch (c) {
    case 220: case 200: case 180: case 160: case 140: case 120: case 110:
    case 100: case 80: case 60: case 40: case 30: case 10:
      return true;
    default:
      return false;
  }
}

// The stage-6 boss falls: debris comes down, the scenery changes and its
// final form rises where it stood. True when the walk ends.
bool Stage6FormTwoDefeat(SixthBoss& b) {
  std::int32_t& c = b.defeatCountdown;
  if (c > 0) {
    if (c == 240) {
      PostBossVoice(14, 3);
      Blast(b);
    }
    if (Stage6FormTwoExplosion(c)) Blast(b);
    if (c == 65) g_StageExitPhase = 2;
    if (c % 3 == 0) {
      const auto x = static_cast<float>(g_Random.Next() % 640u);
      if (g_DebrisList != nullptr && g_DebrisList->FreeCount() > 0) {
        Svc().debris(x, -50.0f, static_cast<int>(g_Random.Next() & 1u));
      }
    }
    --c;
    return false;
  }
  if (c > kQuietEnd) {
    --c;
    return false;
  }
  ClearShake();
  g_BossDefeated = 0;
  if (Enemy* last = TailRecord(9, 511)) {
    last->startX = b.hitCentre[0];
    last->startY = b.hitCentre[1];
    Svc().makeBoss(6, *last, 3, 0);
  }
  DeleteTask(&b);
  if (g_EditorMode == 0) g_StageExitPhase = 2;
  return true;
}

}  // namespace

bool IsDefeatExplosionFrame(int c) {
  if (c == 300 || c == 50 || c == 40 || c == 30 || c == 20 || c == 10) return true;
  return c >= 60 && c <= 280 && c % 20 == 0;
}

void EndStageAfterBoss(Task* boss) {
  ClearShake();
  if (g_EditorMode != 0) {
    g_BossDefeated = 0;
    if (boss != nullptr) DeleteTask(boss);
    ResetStageTasks();
    ChangeState(GameState::EditorEdit, 0, 1);
    return;
  }
  if (boss != nullptr) DeleteTask(boss);
  g_BossDefeated = 0;
  if (g_NoNovelMode == 0) {
    ClearList(g_LetterList);
    if (StartStageLetter(StagePages::AfterBoss)) {
      ChangeState(GameState::BossNovel, 0, 1);
      g_NovelActive = 1;
      return;
    }
    // No page to show: the result comes at once, as without story scenes
    // (the scene state would wait for a page that never ends).
  }
  ChangeState(GameState::StageResult, 0, 1);
  TallyStageScore();
}

void BossDefeatStage1() { WalkStandard<Boss>(g_BossList, false); }
void BossDefeatStage2() { WalkStandard<SecondBoss>(g_SecondBossList, true); }
void BossDefeatStage3() { WalkStandard<ThirdBoss>(g_ThirdBossList, false); }
void BossDefeatStage5() { WalkStandard<FifthBoss>(g_FifthBossList, true); }

void BossDefeatStage4() {
  TaskList* list = g_FourthBossList;
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto& b = *static_cast<FourthBoss*>(it.Next());
    if (!StandardDefeat(b, b.defeatCountdown, false, false)) continue;
    // The first body to finish takes every body with it.
    if (g_EditorMode != 0) {
      ClearShake();
      ClearList(list);
      if (g_GameState != GameState::EditorEdit) {
        g_BossDefeated = 0;
        ResetStageTasks();
        ChangeState(GameState::EditorEdit, 0, 1);
      }
    } else if (g_GameState != GameState::StageResult) {
      DeleteTask(&b);
      ClearList(list);
      EndStageAfterBoss(nullptr);
    }
    return;
  }
}

void BossDefeatStage6() {
  TaskList* list = g_SixthBossList;
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto& b = *static_cast<SixthBoss*>(it.Next());
    if (b.form == 2) {
      if (Stage6FormTwoDefeat(b)) return;
      continue;
    }
    if (StandardDefeat(b, b.defeatCountdown, false, b.form == 3)) {
      EndStageAfterBoss(&b);
      return;
    }
  }
}

void AddToScore(std::int64_t points) {
  std::int64_t total = static_cast<std::int64_t>(g_PlayerDate.score) + points;
  std::int64_t billions = total / kBillion;
  total %= kBillion;
  if (total < 0) {
    total += kBillion;
    --billions;
  }
  g_PlayerDate.scoreBillions = static_cast<std::int32_t>(g_PlayerDate.scoreBillions + billions);
  g_PlayerDate.score = static_cast<std::int32_t>(total);
}

void TallyStageScore() {
  const float life = g_PlayerDate.life;
  g_LifeBonus = life >= 100.0f ? 100000 : TruncToInt(life * 500.0f);
  g_MeleeBonus = g_MeleeHitCount * 500;
  g_RunMaxBeat = std::max(g_RunMaxBeat, g_MaxBeat);
  if (g_MaxBeat >= 777) {
    g_MaxBeat = 777;
    g_BeatBonus = 100000;
  } else {
    g_BeatBonus = g_MaxBeat * 100;
  }
  if (g_NoEnemyEscaped != 0) g_NoEscapeBonus = 100000;
  if (g_NoBossArsMagna != 0) g_NoArsMagnaBonus = 100000;
  g_TimeBonus = (g_BossTimeLeft / 60) * 1000;

  // Each bonus times the factor, in 64 bits: at the higher Beat levels the
  // product no longer fits 32.
  const std::int64_t factor = ResultMultiplier(BeatCount(), g_BeatLevel);
  for (int bonus : {g_LifeBonus, g_MeleeHitCount * 500, g_BeatBonus, g_NoEscapeBonus, g_NoArsMagnaBonus, g_TimeBonus}) {
    AddToScore(static_cast<std::int64_t>(bonus) * factor);
  }
}
