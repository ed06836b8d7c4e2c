// Where the field is shown but the play step does not run (the boss
// warning, the novels over the field, the heroine's fall out of it), what
// the field shows moves on with every frame's update as it does in play:
// the bosses' poses by the time step, the point items' growth.
#include <gtest/gtest.h>

#include <vector>

#include "boss/boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "flow/flow_test_fixture.h"
#include "flow/game_state_machine.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "novel/story_scenes.h"
#include "world/items.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

using flow_test::FlowTest;

// A one-page scene that waits for the player.
constexpr char kLooksScene[] =
    "#PageNumber1\r\n#Parameta\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "#Text\r\n" "あ" "\r\n#Ruby\r\n#End\r\n";

class FieldLooksTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    g_Stage = 1;
    g_TimeStep = 1;
    g_PlayerTimeStep = 1;
    record_.Reset();
    record_.size = 1.0f;
    record_.startX = 480.0f;
    record_.startY = 240.0f;
    record_.durability = 1000.0f;
  }
  void TearDown() override {
    if (g_LetterList != nullptr) g_LetterList->Clear();
    DeleteNovelPages(pages_, pageCount_);
    FlowTest::TearDown();
  }
  // The state with its scene running where it has one.
  void Enter(GameState state) {
    g_GameState = state;
    g_StateCounter = 0;
    if (state == GameState::StageNovel || state == GameState::BossNovel) {
      if (pages_ == nullptr) pages_ = ParseNovelScript(&pageCount_, kLooksScene, sizeof kLooksScene - 1);
      ASSERT_TRUE(StartScene(pages_, pageCount_));
      g_NovelActive = 1;
    }
  }
  Enemy record_{};
  NovelPage* pages_ = nullptr;
  int32_t pageCount_ = 0;
};

// The stage-1 boss breathes through the 62 frames of the warning, and a
// swing it had begun turns into the stop pose behind it.
TEST_F(FieldLooksTest, TheFirstBossMovesOnThroughTheBossWarning) {
  Boss* b = NewBoss(record_, 0);
  ASSERT_NE(b, nullptr);
  Enter(GameState::BossWarning);
  std::vector<int> counters;
  while (g_GameState == GameState::BossWarning && counters.size() < 100) {
    UpdateFrame();
    counters.push_back(b->animCounter);
  }
  ASSERT_EQ(counters.size(), 62u);
  for (std::size_t f = 0; f < counters.size(); ++f) {
    EXPECT_EQ(counters[f], static_cast<int>((f + 1) % 24)) << f;
  }

  b->action = 3;
  b->drawnAction = 3;
  b->pose = Boss::kSword;
  b->animCounter = 0;
  Enter(GameState::BossWarning);
  for (int f = 0; f < 49; ++f) UpdateFrame();
  EXPECT_EQ(b->pose, Boss::kSword);
  UpdateFrame();
  EXPECT_EQ(b->pose, Boss::kStop);
}

// A point item at a new Beat level goes on growing behind the boss's
// scenes and warning, a tenth of a pixel a frame.
TEST_F(FieldLooksTest, APointItemGrowsBehindTheBossScenes) {
  for (GameState state : {GameState::StageNovel, GameState::BossWarning, GameState::BossNovel}) {
    g_ItemPointList->Clear();
    g_BeatLevel = 0;
    ASSERT_TRUE(MakeItemPoint(600.0f, 30.0f, 100, 0));
    auto* item = static_cast<ItemPoint*>(g_ItemPointList->First());
    g_BeatLevel = 2;
    Enter(state);
    for (int f = 0; f < 30; ++f) UpdateFrame();
    EXPECT_EQ(g_GameState, state);
    EXPECT_NEAR(item->halfWidth, 13.0f, 1e-3f) << static_cast<int>(state);
    if (g_LetterList != nullptr) g_LetterList->Clear();
  }
}

// Out of the field the world stands, but the boss goes on moving while she
// falls; at the continue menu time stands and so does the boss, while a
// point item, drawn on, goes on growing.
TEST_F(FieldLooksTest, TheBossMovesOnWhileTheHeroineFallsAndStandsAtTheContinueMenu) {
  Boss* b = NewBoss(record_, 0);
  ASSERT_NE(b, nullptr);
  g_BeatLevel = 0;
  ASSERT_TRUE(MakeItemPoint(600.0f, 30.0f, 100, 0));
  auto* item = static_cast<ItemPoint*>(g_ItemPointList->First());
  g_BeatLevel = 2;
  g_GameState = GameState::BossBattle;
  g_PlayerAlive = 0;
  g_ContinuesLeft = 3;
  g_PlayerDate.position[1] = 700.0f;
  g_PlayerDate.fallFrame = 200;
  int falling = 0;
  for (int f = 0; f < 40; ++f) {
    UpdateFrame();
    if (g_TimeStep != 0) ++falling;
  }
  EXPECT_GE(g_PlayerDate.position[1], 800.0f);
  ASSERT_GT(falling, 1);
  ASSERT_LT(falling, 40);
  EXPECT_EQ(b->animCounter, falling % 24);
  EXPECT_NEAR(item->halfWidth, 14.0f, 1e-3f);
}

}  // namespace
