// A stage-1 field with the heroine's record, her pools and room for the
// objects a test puts around her.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <type_traits>

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "boss/later_stage_boss.h"
#include "boss/sixth_boss.h"
#include "core/command_input.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_task.h"
#include "enemy/feather.h"
#include "enemy/knight.h"
#include "enemy/lance.h"
#include "enemy/stage_enemies.h"
#include "player/player_task.h"
#include "sound/sound_manager.h"
#include "world/enemy_record.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    ClearCommandRecords();
    std::fill(std::begin(g_SoundRequest), std::end(g_SoundRequest), 0);
    std::fill(std::begin(g_SoundRequestArg), std::end(g_SoundRequestArg), 0);
    std::fill(std::begin(g_VoiceRequestClip), std::end(g_VoiceRequestClip), 0);
    g_PlayerDate = PlayerDate();
    g_Stage = 1;
    g_GameState = GameState::StagePlay;
    g_PlayerAlive = 1;
    g_StageExitPhase = 0;
    g_ShakeFrames = 0;
    g_ShakeOffsetX = 0;
    g_ShakeOffsetY = 0;
    g_ArsMagnaTimer = 0;
    g_ArsMagnaRequest = 0;
    g_BossDefeated = 0;
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
  }

  // Gives a list room for `capacity` objects of class T.
  template <class T>
  static void MakeRoom(TaskList** list, int capacity) {
    if (*list != nullptr) {
      (*list)->Clear();
      delete *list;
    }
    *list = new TaskList(static_cast<int>(sizeof(T)), capacity);
  }

  // Heroine `number` with her built-in parameters, started and in control
  // at (x, y), facing right.
  static PlayerTask* PlaceHeroine(int number, float x, float y) {
    g_PlayerDate.SetHeroine(number);
    g_PlayerDate.Start();
    g_PlayerDate.entryTimer = 0;
    g_PlayerDate.invulnerableTimer = 0;
    g_PlayerDate.position[0] = x;
    g_PlayerDate.position[1] = y;
    PlayerTask* task = ::new (PlayerTask::PoolTake()) PlayerTask(x, y);
    PlaceBodyBoxes(g_PlayerDate, x, y);
    return task;
  }

  // An enemy of class T on `list` at (x, y) with an upright hit box of the
  // given half sizes, tested as a quad.
  template <class T>
  static T* PlaceEnemy(TaskList* list, Enemy& record, float x, float y, float halfWidth, float halfHeight) {
    T* e = nullptr;
    if constexpr (std::is_constructible_v<T, TaskList*, Enemy&, float>) {
      e = ::new (list->Take()) T(list, record, 0.0f);
    } else if constexpr (std::is_constructible_v<T, Enemy&, int, int, int>) {
      e = ::new (list->Take()) T(record, 0, record.kind, 0);  // a body in its first form
    } else {
      e = ::new (list->Take()) T(record, 0.0f);
    }
    e->x = x;
    e->y = y;
    e->halfWidth = halfWidth;
    e->halfHeight = halfHeight;
    e->hitHalfWidth = halfWidth;
    e->hitHalfHeight = halfHeight;
    e->hitCentre[0] = x;
    e->hitCentre[1] = y;
    e->hitCorners = BoxAround(x, y, halfWidth, halfHeight);
    e->boxHitTest = 0;
    e->spriteRadius = 0.0f;
    e->maxDurability = record.durability;
    return e;
  }

  static void Press(int action) { g_ActionFlags->flags[action] = 1; }
};
