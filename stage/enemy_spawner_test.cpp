#include "stage/enemy_spawner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/trig_table.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "core/task_list.h"

namespace {

std::vector<std::string> g_Log;

// Joins its parts with single spaces.
template <class... Parts>
std::string Words(const Parts&... parts) {
  std::string out;
  ((out += (out.empty() ? "" : " "), out += parts), ...);
  return out;
}
std::string Num(int n) { return std::to_string(n); }

std::string Where(const Enemy& e) {
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g", static_cast<double>(e.startX), static_cast<double>(e.startY));
  return text;
}

// Which record: "t<index>" for the stage table, "c<index>" for a child record.
std::string Which(const Enemy& e) {
  std::string out;
  if (!g_StageEnemyTable.empty() && &e >= &g_StageEnemyTable.front() && &e <= &g_StageEnemyTable.back()) {
    out = "t";
    out += std::to_string(&e - g_StageEnemyTable.data());
  } else {
    out = "c";
    out += std::to_string(&e - g_ChildEnemyRecords.data());
  }
  return out;
}

void Log(const std::string& what) { g_Log.push_back(Words(Num(g_StageFrame), what)); }

Task* RecordEnemy(Enemy& e) {
  Log(Words(std::string(1, static_cast<char>('A' + e.kind)), Which(e), Where(e)));
  return nullptr;  // as if the pool were full: the record still counts as spawned
}

SpawnerOutput RecordingOutput() {
  SpawnerOutput out;
  out.enemy = RecordEnemy;
  out.centipede = [](Enemy& e, int s) {
    Log(Words("Centipede", Which(e), Num(s)));
    return true;
  };
  out.water = [](Enemy& e) { Log(Words("Water", Which(e))); };
  out.knight = [](Enemy& e) { Log(Words("Knight", Which(e))); };
  out.mirrorThorez = [](Enemy& e) { Log(Words("MirrorThorez", Which(e))); };
  out.boss = [](Enemy& e, int form) { Log(Words("Boss", Which(e), Num(form))); };
  out.secondBoss = [](Enemy& e, int form) { Log(Words("SecondBoss", Which(e), Num(form))); };
  out.thirdBoss = [](Enemy& e, int form) { Log(Words("ThirdBoss", Which(e), Num(form))); };
  out.fourthBoss = [](Enemy& e, int a, int b, int c) {
    Log(Words("FourthBoss", Which(e), Num(a * 100 + b * 10 + c)));
  };
  out.fifthBoss = [](Enemy& e, int form) { Log(Words("FifthBoss", Which(e), Num(form))); };
  out.magicCircle = [](float x, float y, float size, int kind) {
    char text[96];
    std::snprintf(text, sizeof text, "circle %g,%g s%g k%d", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(size), kind);
    Log(text);
  };
  out.warpAnime = [](float x, float y, int word, float hw, float hh, int mode, int look, float dx, float dy) {
    char text[128];
    std::snprintf(text, sizeof text, "warp %g,%g w%d %gx%g m%d l%d to %g,%g", static_cast<double>(x),
                  static_cast<double>(y), word, static_cast<double>(hw), static_cast<double>(hh), mode, look,
                  static_cast<double>(dx), static_cast<double>(dy));
    Log(text);
  };
  return out;
}

struct Rec {
  int kind;
  int frame;
  float x, y;
  int inUse = 1;
};

class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_SpawnerOutput = RecordingOutput();
    g_Log.clear();
    g_NextSpawnIndex = 0;
    g_StageFrame = 0;
    g_BossFormTime = kBossFormTimeStart;
  }
  void TearDown() override {
    g_SpawnerOutput = SpawnerOutput{};
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    g_ChildEnemyRecords.clear();
    FreeTrigTables();
  }

  // The walked records, then a tail of `tail` records at frame 250 (which
  // the walk never reaches), with the given tail records' frames set.
  void Table(int stage, const std::vector<Rec>& walked, std::vector<std::pair<int, int>> tailFrames = {}) {
    g_Stage = stage;
    const int tail = stage <= 3 ? 10 : 20;
    g_StageEnemyTable.assign(walked.size() + static_cast<std::size_t>(tail), Enemy{});
    for (Enemy& e : g_StageEnemyTable) {
      e.Reset();
      e.spawnTime = 250;
      e.inUse = 1;
      e.size = 1.0f;
    }
    for (std::size_t i = 0; i < walked.size(); ++i) {
      Enemy& e = g_StageEnemyTable[i];
      e.kind = static_cast<std::int8_t>(walked[i].kind);
      e.spawnTime = walked[i].frame;
      e.startX = walked[i].x;
      e.startY = walked[i].y;
      e.inUse = walked[i].inUse;
    }
    g_StageEnemyCount = static_cast<int>(g_StageEnemyTable.size());
    for (auto [fromEnd, frame] : tailFrames) {
      g_StageEnemyTable[static_cast<std::size_t>(g_StageEnemyCount - fromEnd)].spawnTime = frame;
    }
  }

  void Run(int from, int to) {
    for (int f = from; f <= to; ++f) {
      g_StageFrame = f;
      SpawnStageEnemies();
    }
  }
};

TEST_F(SpawnerTest, StageOneWalkWarnsThenSpawnsInTableOrderAndMakesTheBoss) {
  Table(1,
        {{0, 200, 500, 100}, {1, 200, 700, 150}, {2, 300, 300, 200}, {9, 300, 100, 50},
         {3, 400, 200, 200, 0}},
        {{5, 350}});
  Run(0, 500);
  const std::vector<std::string> expected = {
      "86 circle 500,100 s1 k0",  // 114 frames ahead
      "186 circle 300,200 s1 k2",
      "186 circle 100,50 s1 k9",  // a warning whatever the kind; none at x 700
      "200 A t0 500,100",
      "200 B t1 700,150",  // two records of one frame: both, in table order
      "300 C t2 300,200",  // kind 9 makes nothing, the one not in use is passed
      "350 Boss t10 0",    // count - 5, its own frame; the tail's frame 250 makes nothing
  };
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(g_NextSpawnIndex, 4);  // pool full or not, every record met counts
}

TEST_F(SpawnerTest, NothingHappensWhileTimeStands) {
  Table(2, {{0, 200, 500, 100}}, {{5, 200}});
  g_TimeStep = 0;
  Run(0, 300);
  EXPECT_TRUE(g_Log.empty());
  g_TimeStep = 1;
  Run(301, 301);
  EXPECT_TRUE(g_Log.empty());  // its frame has passed: never made
}

TEST_F(SpawnerTest, AClockJumpSkipsTheRecordsItPasses) {
  Table(1, {{0, 500, 100, 100}, {0, 11000, 100, 100}});
  Run(0, 0);
  Run(10688, 10688);
  Run(10886, 11000);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"10886 circle 100,100 s1 k0", "11000 A t1 100,100"}));
  EXPECT_EQ(g_NextSpawnIndex, 1);
}

TEST_F(SpawnerTest, StageTwoMakesTheSecondBoss) {
  Table(2, {}, {{5, 40}});
  Run(0, 50);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"40 SecondBoss t5 0"}));
}

TEST_F(SpawnerTest, StageThreeWarpsAndWalksChildrenOnlyInTheBossBattle) {
  Table(3, {{1, 200, 300, 100}, {0, 200, 650, 100}}, {{5, 210}});
  g_ChildEnemyRecords[3].inUse = 1;
  g_ChildEnemyRecords[3].kind = 2;
  g_ChildEnemyRecords[3].spawnTime = 205;
  g_ChildEnemyRecords[3].startX = 10;
  g_ChildEnemyRecords[3].startY = 20;
  g_GameState = GameState::StagePlay;
  Run(0, 204);
  g_GameState = GameState::BossBattle;
  Run(205, 210);
  const std::vector<std::string> expected = {
      "80 warp 300,100 w1 64x64 m2 l1 to 0,0",  // 120 ahead; none at x 650
      "200 B t0 300,100",
      "200 A t1 650,100",
      "205 C c3 10,20",
      "210 ThirdBoss t7 0",
  };
  EXPECT_EQ(g_Log, expected);
}

TEST_F(SpawnerTest, StageFourMakesAMirrorTwinAtTheWarningAndSpawnsItWithItsSource) {
  Table(4, {{0, 300, 100, 50}}, {{15, 1000}, {14, 1000}, {7, 1100}});
  g_StageEnemyTable[0].illusory = 1;
  Run(0, 1100);
  const std::vector<std::string> expected = {
      "180 circle 540,50 s1 k0",  // the twin's, then the source's
      "180 circle 100,50 s1 k0",
      "300 A t0 100,50",
      "300 A c0 540,50",  // made by the child walk from the mirrored copy
      "1000 FourthBoss t6 80",
      "1000 FourthBoss t7 90",
      "1100 MirrorThorez t14",
  };
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(g_StageEnemyTable[0].illusory, 0);
  EXPECT_EQ(g_ChildEnemyRecords[0].illusory, 1);
  EXPECT_EQ(g_ChildEnemyRecords[0].inUse, 1);
}

TEST_F(SpawnerTest, StageFiveMakesWaterCentipedeSegmentsAndTheFifthBoss) {
  Table(5, {{4, 200, 300, -10}}, {{15, 300}, {1, 77}});
  g_StageEnemyTable.back().startX = 42;
  Run(0, 300);
  std::vector<std::string> expected = {"0 Water c0"};
  for (int s = 0; s < 12; ++s) {
    std::string child = "c";
    child += Num(s + 1);
    expected.push_back(Words("200 Centipede", child, Num(s)));
  }
  expected.push_back("300 FifthBoss t6 0");
  EXPECT_EQ(g_Log, expected);  // no circle: y is not below the top
  EXPECT_EQ(g_ChildEnemyRecords[0].startX, 42.0f);
  EXPECT_EQ(g_ChildEnemyRecords[12].startX, 300.0f);
}

// Stage 5's boss enters mid-stage and stays into the battle: a stage
// started at the boss has it on its first frame, once.
TEST_F(SpawnerTest, AStageStartedAtTheBossHasTheBossItsJumpPassed) {
  Table(5, {}, {{15, 10100}});
  g_StartAtBoss = 1;
  Run(13200, 13300);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"13200 FifthBoss t5 0"}));
  g_Log.clear();
  g_StartAtBoss = 0;
  Run(13200, 13200);
  EXPECT_TRUE(g_Log.empty());
}

TEST_F(SpawnerTest, StageSixMakesKnightsAndTheMidBossWithItsFormTime) {
  Table(6, {{5, 300, 400, 100}, {0, 4368, 500, 100}}, {{15, 9999}});
  Run(186, 186);
  Run(300, 300);
  Run(4368, 4368);
  const std::vector<std::string> expected = {
      "186 circle 400,100 s1 k5",
      "300 Knight t0",
      "4368 A t1 500,100",
      "4368 Boss t7 2",
  };
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(g_BossFormTime[2], 3600);
}

TEST_F(SpawnerTest, NoBossFromATableWithoutItsTail) {
  g_Stage = 1;
  g_StageEnemyTable.assign(3, Enemy{});
  g_StageEnemyCount = 3;
  for (Enemy& e : g_StageEnemyTable) e.inUse = 1;
  Run(0, 400);
  EXPECT_TRUE(g_Log.empty());
  EXPECT_EQ(TailRecord(5, 505), nullptr);
}

// With the real classes: the record's enemy stands in its class's list.
TEST_F(SpawnerTest, TheEnemyOfARecordJoinsItsClasssList) {
  g_SpawnerOutput = SpawnerOutput{};
  CreateGamePools();
  Table(1, {{0, 10, 300, 200}, {4, 10, 320, 220}, {3, 11, 330, 230}});
  Run(0, 11);
  EXPECT_EQ(g_EnemyTypeAList->Count(), 1);
  EXPECT_EQ(g_EnemyTypeEList->Count(), 1);
  EXPECT_EQ(g_EnemyTypeDList->Count(), 1);
  EXPECT_EQ(static_cast<Move*>(g_EnemyTypeAList->First())->x, 300.0f);
  DestroyAllPools();
}

TEST(Stage6Warning, FollowsTheScrollScheduleToTheSpawnPoint) {
  struct Case {
    int frame;
    float sx, sy;
    float x, y;
  };
  const Case cases[] = {
      {1000, 1, 0, 214, 50},      // no change within 113 frames: straight ahead
      {14000, 0, 0, 100, 50},     // all changes passed
      {2000, 1, 0, 126, 138},     // 26 updates along x (the change's frame too), 88 along y
      {2025, 1, 0, 101, 163},     // on the frame of the change
      {3500, 0, 1, 184, 80},      // 30 along y, then 84 along x
      {5500, 1, 0, 214, 50},      // the stop of the scenery keeps the circle's drift
      {8500, 1, 0, 173, 9},       // 73 along x, then 41 against y
      {12000, 0, -1, 121, -43},   // 93 against y, then 21 along x
      {13400, 1, 0, 135, 50},     // the scroll stops after 13434
  };
  for (const Case& c : cases) {
    float x = 0, y = 0;
    Stage6WarningPosition(100, 50, c.frame, c.sx, c.sy, &x, &y);
    EXPECT_FLOAT_EQ(x, c.x) << c.frame;
    EXPECT_FLOAT_EQ(y, c.y) << c.frame;
  }
}

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTrigTables(); }
  void TearDown() override { FreeTrigTables(); }
};

TEST_F(MirrorTest, ModesMirrorPositionsTargetsAnglesAndTurning) {
  Enemy e;
  e.Reset();
  e.startX = 100;
  e.startY = 50;
  e.moveTarget[0] = 0;
  e.targetX[0] = 200;
  e.targetY[0] = 60;
  e.moveTarget[1] = 1;
  e.targetX[1] = 30;
  e.counterClockwise[0] = {0, 5};
  e.bulletCounterClockwise[2][3] = {1, 0};
  e.bulletMoveTarget[0][1] = 1;
  e.bulletTargetX[0][1] = 350;
  e.burstAngle[0][2] = -30;
  e.fireX[0][0] = 10;
  e.fireY[0][0] = 20;

  struct Case {
    int mode;
    float startX, startY, targetX, targetY, angle, bulletAngle, burst, fireX, fireY;
  };
  const Case cases[] = {
      {1, 540, 50, 440, 60, 150, -170, -150, 10, 20},
      {2, 100, 50, 200, 420, -30, 10, 30, 10, 20},
      {3, 540, 430, 440, 420, 210, 170, 150, 630, 460},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Enemy m = e;
    MirrorRecord(m, c.mode);
    EXPECT_FLOAT_EQ(m.startX, c.startX);
    EXPECT_FLOAT_EQ(m.startY, c.startY);
    EXPECT_FLOAT_EQ(m.targetX[0], c.targetX);
    EXPECT_FLOAT_EQ(m.targetY[0], c.targetY);
    EXPECT_NEAR(m.targetX[1], c.angle, 1e-3);
    EXPECT_NEAR(m.bulletTargetX[0][1], c.bulletAngle, 1e-3);
    EXPECT_NEAR(m.burstAngle[0][2], c.burst, 1e-3);
    EXPECT_FLOAT_EQ(m.burstAngle[0][3], 0.0f);  // a zero burst angle stays
    EXPECT_FLOAT_EQ(m.fireX[0][0], c.fireX);
    EXPECT_FLOAT_EQ(m.fireY[0][0], c.fireY);
    EXPECT_EQ(m.counterClockwise[0][0], 1);
    EXPECT_EQ(m.counterClockwise[0][1], 0);
    EXPECT_EQ(m.bulletCounterClockwise[2][3][0], 0);
    EXPECT_EQ(m.bulletCounterClockwise[2][3][1], 1);
  }
}

// An angle from a file may be anything: the table index wraps.
TEST_F(MirrorTest, AnglesFarOutsideOneTurnReadTheTablesWrapped) {
  Enemy e;
  e.Reset();
  e.moveTarget[0] = 1;
  e.targetX[0] = 5000;   // 320 degrees
  e.moveTarget[1] = 1;
  e.targetX[1] = -1e9f;  // a whole number of tenths far below 0
  MirrorRecord(e, 1);
  EXPECT_NEAR(e.targetX[0], -140, 1e-3);
  EXPECT_TRUE(e.targetX[1] >= -180.0f && e.targetX[1] <= 180.0f);
}

}  // namespace
