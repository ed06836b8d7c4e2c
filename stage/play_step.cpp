#include "stage/play_step.h"

#include <algorithm>

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/stage_end.h"
#include "enemy/anchor.h"
#include "enemy/centipede.h"
#include "enemy/lance.h"
#include "player/player_task.h"
#include "stage/enemy_spawner.h"
#include "stage/stage_timeline.h"
#include "stage/world_update.h"
#include "world/items.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

int ShakeOffset(int r) {
  int offset = static_cast<int>(g_Random.Next() % static_cast<std::uint32_t>(r));
  if (g_Random.Next() & 1u) offset = -offset;
  return offset;
}

void Tick() {
  if (g_ArsMagnaRequest == 0 && g_BossTitleCardState == 0) g_StageClock += 1;
}

}  // namespace

void StepScreenShake(bool bossBattle) {
  if (g_ShakeFrames >= 2) {
    int r = 0;
    if (bossBattle) {
      g_ShakeFrames -= 1;
      r = g_ShakeFrames;
    } else {
      r = std::min(g_ShakeFrames, 15);
      g_ShakeFrames -= 1;
    }
    g_ShakeOffsetX = ShakeOffset(r);
    g_ShakeOffsetY = ShakeOffset(r);
  } else if (g_ShakeFrames == 1) {
    g_ShakeOffsetX = 0;
    g_ShakeOffsetY = 0;
    g_ShakeFrames = 0;
  }
}

void AdvanceStageClock() {
  const bool halfSpeed = SelectedHeroine() == 3 && SelectedArsMagnaVariant() != 0 && g_ArsMagnaTimer != 0;
  if (!halfSpeed) {
    Tick();
    return;
  }
  if (g_TimeStopTick == 0) {
    g_TimeStep = 0;
    g_TimeStopTick = 1;
  } else {
    Tick();
    g_TimeStep = 1;
    g_TimeStopTick = 0;
  }
}

void RunPlayStep() {
  if (g_Paused == 0 && g_PlayerDate.position[1] < 500.0f) {
    g_StageFrame = g_StageClock;
    SpawnStageEnemies();
    UpdateStgWorld();
    StepScreenShake(g_GameState == GameState::BossBattle);
    if (g_GameState == GameState::StagePlay) RunStageTimeline();
    AdvanceStageClock();
  } else if (g_Paused == 0 && g_PlayerAlive == 0) {
    // Out of the field the world stands, but her fall goes on: the
    // continue menu waits for her at y 800.
    SinkDownedHeroine(g_PlayerDate);
  }
  UpdateStageEnd();
}

void StepFieldLooks() {
  // A pause holds them all, though the field is drawn on: a paused frame
  // would hand a finished pose on, and a point item's box (what the heroine
  // picks it up by) would grow, so a pause would change the game.
  if (g_Paused != 0) return;
  // In the order the field is drawn.
  StepBossPoses();
  StepSecondBossPoses();
  StepThirdBossPoses();
  StepAnchorLooks();
  StepCentipedeLooks();
  StepFifthBossCloaks();
  StepSixthBossPoses();
  StepLanceEmergences();
  StepPointItemLooks();
}
