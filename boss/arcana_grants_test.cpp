/*
 * Checks both grants and the piece count behind them against written-out numbers, working on the
 * game's own globals. SetUp brings those globals to a state in which a grant is a whole card:
 * difficulty 4, no flags set and no continue used. Each test changes the few values it is about,
 * and reads the result back from g_ArcanaCards or, in the last test, from the saved file.
 */
#include "boss/arcana_grants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

class GrantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    InitArcanaCollection();
    g_GameState = GameState::StageResult;  // no items fall
    g_PracticeMode = 0;
    g_ReplayPlaying = 0;
    g_ReplayCollects = 0;
    // Equal to g_ContinuesLeft, which is how the grants tell that no continue was used.
    g_ContinueAllowance = 5;
    g_ContinuesLeft = 5;
    g_Difficulty = 4;
    g_SpecialInBoss = 0;
    g_HitInBoss = 0;
    g_HitThisRun = 0;
    g_PlayerDate.heroine = 1;
  }
  // The globals outlive the fixture, so a practice or continue state left behind would change what
  // later tests see.
  void TearDown() override {
    g_PracticeMode = 0;
    g_ReplayPlaying = 0;
    g_ReplayCollects = 0;
    g_ContinueAllowance = 5;
    g_ContinuesLeft = 5;
    g_Difficulty = 1;
    g_PlayerDate.heroine = 1;
    g_GameState = GameState::OpeningLogo;
    g_StageSelectUnlocked = 0;
    InitArcanaCollection();
  }
  static int Pieces(int card) { return g_ArcanaCards[static_cast<std::size_t>(card)].pieces; }
  // The cards come out in ascending order, so the expected lists below have to be sorted by card,
  // not by the order of the grants.
  static std::vector<int> CardsWithPieces() {
    std::vector<int> cards;
    for (int i = 0; i < kArcanaCardCount; ++i) {
      if (Pieces(i) != 0) cards.push_back(i);
    }
    return cards;
  }

  plat::test::ScratchFolder scratch_;
};

TEST_F(GrantsTest, PiecesByDifficultySpecialAndHit) {
  // {clean, special or hit, both} by difficulty 1..4.
  const int expected[4][3] = {{64, 8, 1}, {128, 16, 2}, {256, 32, 4}, {512, 64, 8}};
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(FormArcanaPieces(d, false, false), expected[d - 1][0]) << d;
    EXPECT_EQ(FormArcanaPieces(d, true, false), expected[d - 1][1]) << d;
    EXPECT_EQ(FormArcanaPieces(d, false, true), expected[d - 1][1]) << d;
    EXPECT_EQ(FormArcanaPieces(d, true, true), expected[d - 1][2]) << d;
  }
  // A difficulty outside 1 to 4 falls to the default branch and is not divided.
  EXPECT_EQ(FormArcanaPieces(7, false, false), 512);
}

TEST_F(GrantsTest, AFormsGrantGoesToItsCardAndStartsTheFlagsOver) {
  g_Difficulty = 2;
  g_SpecialInBoss = 1;
  GrantArcanaProgress(14);
  // 512 becomes 64 for the special, and 64 / 4 = 16 at difficulty 2.
  EXPECT_EQ(Pieces(14), 16);
  EXPECT_EQ(g_SpecialInBoss, 0);
  g_HitInBoss = 1;
  GrantArcanaProgress(14);
  // The hit alone also gives 512 / 8 / 4 = 16. Had the first grant left the special flag set, this
  // one would add 64 / 8 / 4 = 2.
  EXPECT_EQ(Pieces(14), 16 + 16);
  EXPECT_EQ(g_HitInBoss, 0);
  GrantArcanaProgress(14);
  // With both flags cleared the third grant is 512 / 4 = 128.
  EXPECT_EQ(Pieces(14), 32 + 128);
  // It shows at the bottom of the screen.
  ASSERT_EQ(g_ArcanaPopups.size(), 3u);
  EXPECT_EQ(g_ArcanaPopups.back().card, 14);
}

TEST_F(GrantsTest, NoGrantInPracticeInAReplayThatMayNotCollectOrAfterAContinue) {
  struct Case {
    const char* name;
    int practice, replay, collects, continuesLeft;
    bool grants;
  } cases[] = {
      {"game", 0, 0, 0, 5, true},
      {"practice", 1, 0, 0, 5, false},
      {"replay", 0, 1, 0, 5, false},
      {"replay that collects", 0, 1, 1, 5, true},
      {"after a continue", 0, 0, 0, 4, false},
  };
  for (const Case& c : cases) {
    g_ArcanaCards[52] = ArcanaCard{52, 0, 0, 0};
    g_PracticeMode = c.practice;
    g_ReplayPlaying = c.replay;
    g_ReplayCollects = c.collects;
    g_ContinuesLeft = c.continuesLeft;
    // Set again for each case, as a grant that is made clears it; at difficulty 4 it makes the
    // expected amount 64.
    g_SpecialInBoss = 1;
    GrantArcanaProgress(52);
    EXPECT_EQ(Pieces(52), c.grants ? 64 : 0) << c.name;
    // The flags are only used up by a grant that is made.
    EXPECT_EQ(g_SpecialInBoss, c.grants ? 0 : 1) << c.name;
  }
}

TEST_F(GrantsTest, ACompleteCardTakesNoMore) {
  // Filled and marked complete beforehand, so the full 512 pieces of the clean grant have nowhere
  // to go.
  g_ArcanaCards[31] = ArcanaCard{31, 512, 1, 1};
  GrantArcanaProgress(31);
  EXPECT_EQ(Pieces(31), 512);
  EXPECT_TRUE(g_ArcanaPopups.empty());
}

struct ClearCase {
  int heroine, difficulty;
  std::vector<int> cards;  // the whole cards a clean clear earns
};

TEST_F(GrantsTest, TheClearCardsByHeroineAndDifficulty) {
  // Heroine 9 has no entry in the clear table, so that clear earns the no-continue and no-hit
  // cards alone.
  const std::vector<ClearCase> cases = {
      {1, 1, {0, 45, 46}},  {2, 1, {15, 45, 46}}, {3, 1, {29, 45, 46}}, {1, 2, {2, 13, 40}},
      {2, 3, {12, 19, 54}}, {3, 4, {25, 36, 55}}, {9, 4, {25, 55}},
  };
  for (const ClearCase& c : cases) {
    // Without this the three clears at difficulty 1 would add up, and the third would also earn
    // the set card 43.
    for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    g_PlayerDate.heroine = c.heroine;
    g_Difficulty = c.difficulty;
    GrantStageClearArcana();
    EXPECT_EQ(CardsWithPieces(), c.cards) << c.heroine << "/" << c.difficulty;
    for (int card : c.cards) EXPECT_EQ(Pieces(card), 512);
  }
}

TEST_F(GrantsTest, TheSetCardOnceAllThreeHeroinesHoldTheirs) {
  g_Difficulty = 3;
  // Two of the three heroine cards of difficulty 3 are already held; the clear by heroine 3 adds
  // 35 and so completes the set for card 27.
  g_ArcanaCards[9] = ArcanaCard{9, 512, 1, 0};
  g_ArcanaCards[19] = ArcanaCard{19, 512, 1, 0};
  g_PlayerDate.heroine = 3;
  GrantStageClearArcana();
  EXPECT_EQ(Pieces(35), 512);
  EXPECT_EQ(Pieces(27), 512);
}

TEST_F(GrantsTest, AClearAfterAContinueOrAHitEarnsLess) {
  g_Difficulty = 2;
  g_PlayerDate.heroine = 2;
  g_HitThisRun = 1;
  GrantStageClearArcana();
  // 17 is the heroine's card and 13 the no-continue card; the hit costs card 40.
  EXPECT_EQ(CardsWithPieces(), (std::vector<int>{13, 17}));
  for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
  // Three left of an allowance of five counts as continues used, which leaves just the heroine's
  // card.
  g_ContinuesLeft = 3;
  GrantStageClearArcana();
  EXPECT_EQ(CardsWithPieces(), (std::vector<int>{17}));
  // No clear cards in practice or a replay that may not collect.
  for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
  g_PracticeMode = 1;
  GrantStageClearArcana();
  EXPECT_TRUE(CardsWithPieces().empty());
}

// What is granted is what the collection file keeps.
TEST_F(GrantsTest, GrantsReachTheCollectionFile) {
  g_Difficulty = 1;
  g_HitInBoss = 1;
  GrantArcanaProgress(14);  // 8 pieces
  g_Difficulty = 4;
  // The grant before it cleared the hit flag, so at difficulty 4 this one is the full 512.
  GrantArcanaProgress(52);  // a whole card
  SaveArcanaData();
  const plat::test::Bytes bytes = plat::test::ReadFileBytes(kArcanaFilePath);
  // Has to hold before any word is read, since the reads below do not check their offsets.
  ASSERT_EQ(static_cast<int>(bytes.size()), kArcanaFileSize);
  auto word = [&](int card, int field) {
    std::int32_t v = 0;
    // A card takes 16 bytes, four words of 4, so field 1 of card 14 lies at 16 * 14 + 4 = 228.
    // Copying the bytes out avoids reading an integer at an address that may not be aligned for
    // it.
    std::memcpy(&v, bytes.data() + 16 * card + 4 * field, 4);
    return v;
  };
  EXPECT_EQ(word(14, 0), 14);
  EXPECT_EQ(word(14, 1), 8);
  EXPECT_EQ(word(14, 2), 0);
  EXPECT_EQ(word(52, 1), 512);
  EXPECT_EQ(word(52, 2), 1);
  EXPECT_EQ(word(52, 3), 0);  // not seen in the gallery yet
}

}  // namespace
