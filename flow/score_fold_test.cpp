/*
 * Checks the score fold by setting the globals it reads, running one or more frames through
 * FoldPendingScore and comparing the globals it leaves. Fresh puts those globals into a known
 * state around each test and before each table row, because a paid milestone moves its counter on
 * and would change the next case. Tests of one part set the milestone counters past their tables,
 * 11 for score and 8 for Beat, so that no bonus or refill mixes into the result.
 */
#include "flow/score_fold.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/globals.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

class ScoreFoldTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }

  static void Fresh() {
    ResetGlobalsToInitialValues();
    // Each card gets its own index and zeros, so pieces found later were granted by the test
    // itself.
    for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    g_ArcanaPopups.clear();
    g_PlayerDate.score = 0;
    g_PlayerDate.scoreBillions = 0;
    g_PlayerDate.pendingPoints = 0;
    g_PlayerDate.life = 100.0f;
    g_HiScore = 0;
    g_HiScoreBillions = 0;
    // The two counters start differently because the score milestones count from 1 and the Beat
    // milestones from 0.
    g_ScoreMilestone = 1;
    g_BeatMilestone = 0;
    g_LifeCeiling = 100.0f;
    g_BeatLevel = 0;
    // Past frame 300, so milestone voices are not held back unless a test lowers it.
    g_StageFrame = 1000;
    g_PlaySeconds = 0;
    g_PracticeMode = 0;
    g_ReplayPlaying = 0;
    g_ReplayCollects = 0;
    g_Difficulty = 1;
    g_SoundEffectsOff = 0;
    g_VoiceOff = 0;
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
  }
};

// Joins both parts in 64 bits; the widening comes before the multiplication, since 3 billions
// would already overflow 32 bits.
std::int64_t Total() {
  return static_cast<std::int64_t>(g_PlayerDate.scoreBillions) * 1000000000LL + g_PlayerDate.score;
}

// One frame's points by the Beat: multiplier and repeats, then the add with
// its carry into the billions. The milestones are out of the way (already
// all paid), so only the fold shows.
TEST_F(ScoreFoldTest, PointsFoldByTheBeat) {
  const struct {
    const char* name;
    std::int32_t pending;
    int count, level;
    std::int64_t start;
    std::int64_t added;
  } cases[] = {
      {"no chain: once, unmultiplied", 123, 0, 3, 0, 123},
      {"level 0: count, 10 times", 100, 5, 0, 0, 100 * 5 * 10},
      {"level 1: count, 100 times", 100, 250, 1, 0, 100LL * 250 * 100},
      {"level 2: 10 x count, 100 times", 7, 600, 2, 0, 7LL * 6000 * 100},
      {"level 3: 10000, 100 times", 1, 777, 3, 0, 1000000},
      {"carry into the billions", 1, 0, 0, 999999999, 1},
      {"a product that passes 32 bits", 500000, 777, 3, 0, 500000LL * 10000 * 100},
      {"the largest frame", 2147483647, 777, 3, 0, 2147483647LL * 10000 * 100},
      {"nothing collected", 0, 777, 3, 4242, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    g_ScoreMilestone = 11;
    g_BeatMilestone = 8;
    // Splits the start value as the game stores it: 999,999,999 gives 0 billions and a score one
    // point short of the carry.
    g_PlayerDate.scoreBillions = static_cast<std::int32_t>(c.start / 1000000000);
    g_PlayerDate.score = static_cast<std::int32_t>(c.start % 1000000000);
    g_PlayerDate.pendingPoints = c.pending;
    g_BeatLevel = c.level;
    FoldPendingScore(c.count);
    EXPECT_EQ(Total(), c.start + c.added) << c.name;
    // The total alone would not show a missed carry: 0 billions with a score of 1,000,000,000 adds
    // up to the same as 1 billion and 0.
    EXPECT_LT(g_PlayerDate.score, 1000000000) << c.name;
    EXPECT_EQ(g_PlayerDate.pendingPoints, 0) << c.name;
  }
}

// Where the 32-bit product did not wrap, the result is the one it gave.
TEST_F(ScoreFoldTest, WithoutWrapTheThirtyTwoBitResultStands) {
  // The last value is the largest that fits: 429,496 x 10,000 = 4,294,960,000, just under 2^32 =
  // 4,294,967,296.
  for (std::uint32_t pending : {1u, 999u, 429496u}) {
    Fresh();
    g_ScoreMilestone = 11;
    g_BeatMilestone = 8;
    g_BeatLevel = 3;
    g_PlayerDate.pendingPoints = static_cast<std::int32_t>(pending);
    const std::uint32_t product32 = pending * 10000u;  // below 2^32 for these
    FoldPendingScore(777);
    EXPECT_EQ(Total(), static_cast<std::int64_t>(product32) * 100) << pending;
  }
}

// The rows sit on the edges of the rules. A life of 99.95 passes as full because the limit is 100
// - 0.1 = 99.9, while 50 loses the bonus but still moves the counter on. The fourth milestone has
// no score of its own, so 999,999,999 does not reach it.
TEST_F(ScoreFoldTest, ScoreMilestonesPayOnePerFrame) {
  const struct {
    const char* name;
    std::int64_t start;
    float life;
    int milestone;
    std::int64_t expected;  // after one frame with no points
    int next;
  } cases[] = {
      {"below the first", 9999999, 100.0f, 1, 9999999, 1},
      {"first with full life", 10000000, 100.0f, 1, 11000000, 2},
      {"first within 0.1 of full", 10000000, 99.95f, 1, 11000000, 2},
      {"first with life down: no bonus", 10000000, 50.0f, 1, 10000000, 2},
      {"past three at once: only the first", 200000000, 100.0f, 1, 201000000, 2},
      {"second", 50000000, 100.0f, 2, 55000000, 3},
      {"fourth needs a billion", 999999999, 100.0f, 4, 999999999, 4},
      {"fourth", 1000000000, 100.0f, 4, 1100000000, 5},
      {"tenth", 2000000000000LL, 100.0f, 10, 2200000000000LL, 11},
      {"after the last", 5000000000000LL, 100.0f, 11, 5000000000000LL, 11},
  };
  for (const auto& c : cases) {
    Fresh();
    g_BeatMilestone = 8;
    g_ScoreMilestone = c.milestone;
    g_PlayerDate.scoreBillions = static_cast<std::int32_t>(c.start / 1000000000);
    g_PlayerDate.score = static_cast<std::int32_t>(c.start % 1000000000);
    g_PlayerDate.life = c.life;
    FoldPendingScore(0);
    EXPECT_EQ(Total(), c.expected) << c.name;
    EXPECT_EQ(g_ScoreMilestone, c.next) << c.name;
    // Rows that pay nothing are left out, as neither a refill nor a sound is due.
    if (c.next != c.milestone) {
      EXPECT_EQ(g_PlayerDate.life, 100.0f) << c.name;  // refilled either way
      EXPECT_EQ(g_SoundRequest[16], 3) << c.name;
    }
  }
  // The next frame pays the next milestone.
  Fresh();
  // The total goes 200, 201, 206, 216 million over three frames; the fourth milestone then waits
  // for a full billion.
  g_BeatMilestone = 8;
  g_PlayerDate.score = 200000000;
  FoldPendingScore(0);
  FoldPendingScore(0);
  FoldPendingScore(0);
  EXPECT_EQ(g_ScoreMilestone, 4);
  EXPECT_EQ(Total(), 200000000 + 1000000 + 5000000 + 10000000);
}

TEST_F(ScoreFoldTest, MilestoneVoicesWaitForTheStageToRun) {
  g_BeatMilestone = 8;
  // The voice needs a frame above 300, so 300 is the last silent one. The milestone is still paid
  // and its voice is not made up for later.
  g_StageFrame = 300;
  g_PlayerDate.score = 10000000;
  FoldPendingScore(0);
  EXPECT_EQ(g_ScoreMilestone, 2);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 0);
  g_StageFrame = 301;
  // Reaches the second milestone, as the first was used up in silence.
  g_PlayerDate.score = 50000000;
  FoldPendingScore(0);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 3);
  // A range, because the clip is drawn at random from three.
  EXPECT_GE(g_VoiceRequestClip[0], 24);
  EXPECT_LE(g_VoiceRequestClip[0], 26);
  // The ninth speaks at any frame, with its own clip.
  Fresh();
  g_BeatMilestone = 8;
  g_StageFrame = 10;
  g_ScoreMilestone = 9;
  g_PlayerDate.scoreBillions = 1000;
  FoldPendingScore(0);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[0], 28);
}

// A count of 49 changes nothing and 50 lifts the ceiling from 100 to 112.5, filling the life from
// 40 to the new ceiling.
TEST_F(ScoreFoldTest, BeatMilestonesRaiseTheLifeCeiling) {
  g_ScoreMilestone = 11;
  g_PlayerDate.life = 40.0f;
  FoldPendingScore(49);
  EXPECT_EQ(g_BeatMilestone, 0);
  EXPECT_EQ(g_PlayerDate.life, 40.0f);
  FoldPendingScore(50);
  EXPECT_EQ(g_BeatMilestone, 1);
  EXPECT_FLOAT_EQ(g_LifeCeiling, 112.5f);
  EXPECT_FLOAT_EQ(g_PlayerDate.life, 112.5f);
  EXPECT_EQ(g_SoundRequest[16], 3);
  // A count of 777 at once pays one milestone a frame; the last grants
  // card 41 and speaks clip 33.
  for (int frame = 0; frame < 7; ++frame) FoldPendingScore(777);
  EXPECT_EQ(g_BeatMilestone, 8);
  EXPECT_FLOAT_EQ(g_LifeCeiling, 200.0f);
  EXPECT_EQ(g_VoiceRequestClip[0], 33);
  // 64 pieces is one grant at difficulty 1, so each card was paid once.
  EXPECT_EQ(g_ArcanaCards[41].pieces, 64);
  EXPECT_EQ(g_ArcanaCards[28].pieces, 64);
  // With the counter past the table, a further frame must pay nothing.
  FoldPendingScore(777);
  EXPECT_EQ(g_BeatMilestone, 8);
}

TEST_F(ScoreFoldTest, HighScoreFollowsByBillionsThenScore) {
  g_ScoreMilestone = 11;
  g_BeatMilestone = 8;
  g_HiScoreBillions = 2;
  g_HiScore = 5;
  // Equal billions leave the decision to the lower part: 4 does not beat 5, but 6 does.
  g_PlayerDate.scoreBillions = 2;
  g_PlayerDate.score = 4;
  FoldPendingScore(0);
  EXPECT_EQ(g_HiScore, 5u);
  g_PlayerDate.score = 6;
  FoldPendingScore(0);
  EXPECT_EQ(g_HiScore, 6u);
  // More billions win although the lower part falls from 6 to 1.
  g_PlayerDate.scoreBillions = 3;
  g_PlayerDate.score = 1;
  FoldPendingScore(0);
  EXPECT_EQ(g_HiScoreBillions, 3u);
  EXPECT_EQ(g_HiScore, 1u);
}

TEST_F(ScoreFoldTest, MilestoneCardsByDifficultyAndOnlyWhereTheyMayBeEarned) {
  const struct {
    const char* name;
    int difficulty, practice, replay, collects, continuesUsed;
    int pieces;
  } cases[] = {
      {"page", 1, 0, 0, 0, 0, 64},         {"knight", 2, 0, 0, 0, 0, 128},
      {"queen", 3, 0, 0, 0, 0, 256},       {"king", 4, 0, 0, 0, 0, 512},
      {"practice", 4, 1, 0, 0, 0, 0},      {"replay", 4, 0, 1, 0, 0, 0},
      {"replay that collects", 4, 0, 1, 1, 0, 512},
      {"after a continue", 4, 0, 0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    g_Difficulty = c.difficulty;
    g_PracticeMode = c.practice;
    g_ReplayPlaying = c.replay;
    g_ReplayCollects = c.collects;
    // Counted down from the allowance, so the row holds whatever the allowance is.
    g_ContinuesLeft = g_ContinueAllowance - c.continuesUsed;
    GrantArcanaPieces(30);
    EXPECT_EQ(g_ArcanaCards[30].pieces, c.pieces) << c.name;
  }
  // After a continue the milestone still pays its bonus, only not its card.
  Fresh();
  g_BeatMilestone = 8;
  g_ContinuesLeft = g_ContinueAllowance - 1;
  // The fifth milestone is due at 10 billion and carries card 30; its bonus of 1 billion makes 11,
  // as the life is full.
  g_ScoreMilestone = 5;
  g_PlayerDate.scoreBillions = 10;
  FoldPendingScore(0);
  EXPECT_EQ(g_ArcanaCards[30].pieces, 0);
  EXPECT_EQ(g_PlayerDate.scoreBillions, 11);
}

TEST_F(ScoreFoldTest, LongPlayEarnsTwoCardsWhateverTheMode) {
  g_ScoreMilestone = 11;
  g_BeatMilestone = 8;
  // Practice blocks milestone cards, but the play-time cards do not pass through GrantArcanaPieces
  // and are still earned.
  g_PracticeMode = 1;
  g_PlaySeconds = 3599;
  FoldPendingScore(0);
  EXPECT_EQ(g_ArcanaCards[kCardReplaySave].complete, 0);
  g_PlaySeconds = 3600;
  FoldPendingScore(0);
  EXPECT_EQ(g_ArcanaCards[kCardReplaySave].complete, 1);
  // The first card is complete by now, so only the second limit is tested, one second short and
  // then exactly on it.
  g_PlaySeconds = 17999;
  FoldPendingScore(0);
  EXPECT_EQ(g_ArcanaCards[38].complete, 0);
  g_PlaySeconds = 18000;
  FoldPendingScore(0);
  EXPECT_EQ(g_ArcanaCards[38].complete, 1);
}

}  // namespace
