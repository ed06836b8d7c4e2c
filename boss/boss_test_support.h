// Test support for the bosses: every game pool, the sine tables, a stage
// table whose tail holds the boss forms, the heroine where a test wants her,
// and recorders in place of what the handlers make and grant.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "boss/boss.h"
#include "boss/boss_defeat.h"
#include "boss/boss_forms.h"
#include "boss/boss_title_card.h"
#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "core/asset_loader.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "sound/sound_manager.h"
#include "stage/enemy_spawner.h"
#include "stage/world_update.h"
#include "tools/stage_tables.h"
#include "world/enemy_record.h"
#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"
#include "world/player_date.h"
#include "world/record_stores.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace boss_test {

inline std::vector<std::string> g_Log;

inline void Log(const std::string& s) { g_Log.push_back(s); }

// A number as the log shows it (%g).
inline std::string N(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

inline const char* ListName(TaskList* list) {
  for (const PoolSpec& spec : kGamePools) {
    if (*spec.list == list) return spec.className;
  }
  return "?";
}

// Recorders of everything the handlers make and grant.
inline BossServices Recorders() {
  BossServices s = DefaultBossServices();
  s.dropItems = [](EnemyTask&) { Log("drop"); };
  s.convertBullets = [](TaskList* list) { Log(std::string("convert ") + ListName(list)); };
  s.explosion = [](const QuadCorners& q, int chain, int type) {
    Log("explosion " + N(type) + " chain " + N(chain) + " at " + N(q.corner[0].x) + "," + N(q.corner[0].y));
  };
  s.photon = [](float, float, int, float) { Log("photon"); };
  s.grant = [](int card) { Log("grant " + N(card) + " (time banked " + N(g_BossTimeLeft) + ")"); };
  s.stageClear = [] { Log("stage clear"); };
  s.warp = [](float x, float y, int, float, float, int mode, int look, float dx, float dy) {
    Log("warp " + N(x) + "," + N(y) + " look " + N(look) + " to " + N(dx) + "," + N(dy) + " mode " + N(mode));
  };
  s.makeBoss = [](int stage, Enemy& record, int form, int kind) {
    Log("make stage " + N(stage) + " form " + N(form) + " kind " + N(kind) + " at " + N(record.startX) + "," +
        N(record.startY));
  };
  s.debris = [](float x, float y, int layer) { Log("debris " + N(x) + "," + N(y) + " layer " + N(layer)); };
  return s;
}

// A plain engine object for the lists of the bosses' parts and projectiles.
class ProbeBody : public EnemyTask {
 public:
  using EnemyTask::EnemyTask;
};

inline void PlaceHeroineAt(float x, float y) {
  g_PlayerDate.position[0] = g_PlayerDate.hitCentre[0] = x;
  g_PlayerDate.position[1] = g_PlayerDate.hitCentre[1] = y;
}

// A boss form in run units: it enters to (480, 240), stands and fires three
// shots from cell 0, rests, dashes (action 1 straight, action 2 weaving),
// swings (cell 8 of action 3) and counters at speed 4.
inline Enemy BossRecord(float durability = 1000.0f) {
  Enemy e;
  e.Reset();
  e.kind = 0;
  e.size = 1.0f;
  e.startX = 700.0f;
  e.startY = 240.0f;
  e.durability = durability;
  e.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  e.nearDefence = 10;
  e.farDefence = 20;
  e.arsMagnaDefence = 30;
  const auto meander = static_cast<std::int8_t>(MoveShape::Meander);
  const auto none = static_cast<std::int8_t>(MoveShape::None);
  for (int a = 0; a < kEnemyActions; ++a) {
    e.actionEnabled[a] = 1;
    e.moveShape[a] = {meander, none};
    e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Point);
    e.targetX[a] = 480.0f;
    e.targetY[a] = 240.0f;
    e.speed[a] = 0.0f;
    e.changeCondition[a] = static_cast<std::int8_t>(ActionChange::Damage);
    e.changeValue[a] = -1.0f;
    for (int c = 0; c < kEnemyCells; ++c) e.bulletCount[a][c] = 0;
  }
  e.speed[5] = 4.0f;
  e.changeCondition[5] = static_cast<std::int8_t>(ActionChange::TargetReached);
  e.nextAction[5] = 1;  // form 0 forces it to 0
  e.fireTime[0][0] = 10;
  e.bulletCount[0][0] = 3;
  e.burstInterval[0][0] = 10;
  e.bulletSpeed[0][0] = 2.0f;
  e.bulletMoveTarget[0][0] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.bulletTargetX[0][0] = 180.0f;
  e.fanCount[0][0] = 1;
  for (int a : {1, 2}) {
    e.speed[a] = -1.0f;
    e.acceleration[a] = 0.2f;
  }
  e.longRadius[2][0] = 30.0f;
  e.shortRadius[2][0] = 20.0f;
  e.fireTime[3][8] = 20;
  e.bulletCount[3][8] = 3;
  e.burstInterval[3][8] = 5;
  e.bulletSpeed[3][8] = 2.0f;
  e.fanCount[3][8] = 1;
  e.speed[6] = 4.0f;
  e.inUse = 1;
  return e;
}

class BossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A defeat's tally grants cards, and the collection is saved under
    // ./system: each test in a folder of its own.
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    CreateGamePools();
    BuildTrigTables();
    g_Random.Seed(1);
    g_EnemyRandom.Seed(1);
    // Stage 1 at the first difficulty, no boss fought yet: the fresh
    // program's values. A boss fight without its stories:
    g_GameState = GameState::BossBattle;
    g_NoNovelMode = 1;
    ClearSoundRequests();
    ResetBossTitleCard();
    PlaceHeroineAt(100.0f, 240.0f);
    // A table of 30 records; the boss forms sit in its tail.
    g_StageEnemyTable.assign(30, BossRecord());
    g_StageEnemyCount = 30;
    g_Log.clear();
  }
  void TearDown() override {
    g_BossServices = DefaultBossServices();
    DestroyAllPools();
    FreeTrigTables();
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    ClearSoundRequests();
    ResetGlobalsToInitialValues();
  }

  static void ClearSoundRequests() {
    for (std::int32_t& r : g_SoundRequest) r = 0;
    g_VoiceRequestClip[0] = g_VoiceRequestClip[1] = 0;
  }

  // The tail record `fromEnd` from the table's end.
  static Enemy& Tail(int fromEnd) { return g_StageEnemyTable[static_cast<std::size_t>(g_StageEnemyCount - fromEnd)]; }

  // Makes a list again with room for `capacity` objects of class T.
  template <class T>
  static void GiveSlots(TaskList*& list, int capacity) {
    list->Clear();
    delete list;
    list = new TaskList(static_cast<int>(sizeof(T)), capacity);
  }

  plat::test::ScratchFolder scratch_;
};

// The bosses of stage 2 on: their parts run on copies in the child records.
class LaterStageTest : public BossTest {
 protected:
  explicit LaterStageTest(int stage) : stage_(stage) {}
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = stage_;
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    BossTest::TearDown();
  }
  int stage_;
};

// Golden frames with the generated pack's pictures of the stage's boss
// (stage 1 unless a test says otherwise) and the shooting game's overlay
// pictures, drawn over a plain blue field.
class BossGoldenTest : public frontend_test::ScreenTest {
 protected:
  explicit BossGoldenTest(int stage = 1) : stage_(stage) {}
  void SetUp() override {
    ScreenTest::SetUp();
    CreateGamePools();
    g_Stage = stage_;
    g_GameState = GameState::BossBattle;
    g_SoundEffectsOff = 1;
    g_VoiceOff = 1;
    RunTexturePlanPrefetched(PlanBossTextures(stage_));
    RunTexturePlanPrefetched(PlanStgGadgetTextures(stage_, 1));
  }
  void TearDown() override {
    ReleaseTexturePlan(PlanStgGadgetTextures(stage_, 1));
    ReleaseTexturePlan(PlanBossTextures(stage_));
    DestroyAllPools();
    g_BossTitleCardState = 0;
    ResetBossTitleCard();
    ScreenTest::TearDown();
  }
  // `frames` frames of `draw`; the last one stays in the back buffer.
  template <class Draw>
  void Frames(int frames, Draw draw) {
    plat::GraphicsDevice* d = context_.Get();
    for (int k = 0; k < frames; ++k) {
      ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
      d->Clear(0xFF203050u);
      SetDefaultRenderStates(d);
      draw();
      d->EndScene();
    }
  }
  void Expect(const std::string& name) {
    plat::Image frame;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
    const plat::GoldenResult r = plat::CompareWithGolden(frontend_test::HalfSize(frame),
                                                         plat::SourcePath("boss/testdata/" + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }
  int stage_;
};

// A boss battle of the generated table of `stage`, run through the stage's
// spawner and world update as the stage runs it.
class GeneratedBattleTest : public BossTest {
 protected:
  explicit GeneratedBattleTest(int stage) : battleStage_(stage) {}
  void SetUp() override {
    BossTest::SetUp();
    g_Stage = battleStage_;
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    PlaceHeroineAt(120.0f, 300.0f);
  }
  void TearDown() override {
    g_ChildEnemyRecords.clear();
    BossTest::TearDown();
  }
  // The battle at `difficulty` from the boss's frame, the spawner at the
  // table's tail.
  void StartBattle(int difficulty) {
    g_Difficulty = difficulty;
    g_GameState = GameState::BossBattle;
    g_BossFormTime = kBossFormTimeStart;
    g_BossDefeated = 0;
    g_StageEnemyTable = packtool::MakeStageTable(battleStage_, difficulty);
    g_StageEnemyCount = static_cast<int>(g_StageEnemyTable.size());
    for (Enemy& child : g_ChildEnemyRecords) child.inUse = 0;
    g_NextSpawnIndex = g_StageEnemyCount - EnemyTableTailLength(battleStage_);
  }
  // Battle frame `frame`: the title card, the spawner and the world;
  // counts the cards that have ended in `cards`.
  void BattleFrame(int frame, int& cards) {
    g_StageFrame = packtool::BossSpawnFrame(battleStage_) + frame;
    if (g_BossTitleCardState != 0) {
      UpdateBossTitleCard();
      if (g_BossTitleCardState == 0) ++cards;
    }
    SpawnStageEnemies();
    UpdateStgWorld();
  }

 private:
  int battleStage_;
};

}  // namespace boss_test
