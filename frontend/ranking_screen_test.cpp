#include "frontend/ranking_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/game_state.h"
#include "core/globals.h"
#include "records/ranking.h"
#include "frontend/screen_test_fixture.h"

namespace {

class RankingScreenTest : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    g_QualityLevel = 3;
    InitRanking();
    // 2009-07-06 and 1999-12-31: shown as 09 and 99.
    g_RankingTable = DefaultRankingTable(1246838400);
    for (int k = 0; k < 3; ++k) g_RankingTable[static_cast<std::size_t>(k)].time = 946598400;
    g_RankingTable[0].billions = 12;
    g_RankingTable[0].score = 345678901;
    std::memcpy(g_RankingTable[0].name, "ZOE", 4);
    g_RankingTable[1].name[1] = 'a';  // not a capital: left blank
  }
  void TearDown() override {
    InitRanking();
    ScreenTest::TearDown();
  }
  frontend_test::UtcClock utc_;  // dates are drawn in local time
};

// The view of the second heroine's reverse page on King: title, heads,
// fifteen rows with their digits and dates, and the four page markers.
TEST_F(RankingScreenTest, ViewPage) {
  g_RankingHeroine = 1;
  g_RankingType = 0;
  g_RankingDifficulty = 3;
  ChangeState(GameState::RankingView, 0, 1);
  for (int f = 0; f < 30; ++f) Render();
  ExpectGolden("ranking_view");
}

// The name entry: the new row in red, its letter under the cursor yellow.
TEST_F(RankingScreenTest, NameEntry) {
  g_RankingNewRow = 4;
  std::memcpy(g_RankingTable[4].name, "KQA", 4);
  ChangeState(GameState::RankingEntry, 16, 1);
  Render();
  ExpectGolden("ranking_entry");
}

}  // namespace
