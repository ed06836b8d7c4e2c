/*
 * Drives the defeat sequences and the stage tally through the globals they work on and checks what
 * they leave there. The fixture swaps g_BossServices for recorders, so explosions, debris and new
 * bosses arrive as lines in g_Log. Tests that walk a whole countdown clear that log before each
 * call and judge its lines by the count read before the call. The tally tests need no boss: they
 * set the counters, call TallyStageScore or AddToScore, and read back the bonuses and the two-part
 * score.
 */
#include "boss/boss_defeat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/sixth_boss.h"
#include "enemy/laser_type_a.h"
#include "world/beat.h"

namespace {

using namespace boss_test;

class DefeatTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_BossServices = Recorders();
    // Half a life is worth 50 x 500 = 25,000 in the tally, so a changed g_LifeBonus shows that the
    // tally ran.
    g_PlayerDate.life = 50.0f;
    g_PlayerDate.score = 0;
    g_PlayerDate.scoreBillions = 0;
    g_MeleeHitCount = 0;
    g_MaxBeat = 0;
    g_NoEnemyEscaped = 0;
    g_NoBossArsMagna = 0;
    g_BeatLevel = 0;
  }
  // Puts a form-2 boss in the state MarkDefeated leaves: flagged, countdown at 300, g_BossDefeated
  // set. The pointer is good only until the end step deletes the boss, so callers must not read it
  // once g_BossDefeated is back at 0.
  Boss* Defeated(float x, float y) {
    Enemy& record = Tail(3);
    record.startX = x;
    record.startY = y;
    Boss* b = NewBoss(record, 2);
    b->UpdatePlacement();
    b->defeated = 1;
    b->defeatCountdown = 300;
    g_BossDefeated = 1;
    return b;
  }
};

// The standard sequence by countdown: the big explosions, the sparks, the
// two rings at 50 (from which on the boss is not seen), the quiet frames
// and the end on the 351st call.
TEST_F(DefeatTest, TheStandardSequenceByCountdown) {
  Boss* b = Defeated(300.0f, 200.0f);
  std::map<int, std::vector<std::string>> byCount;
  int calls = 0;
  while (g_BossDefeated != 0 && calls < 400) {
    // Read before the call, which lowers the countdown and on its last run deletes the boss. The
    // values run from 300 down to -50, hence 351 calls.
    const int c = b->defeatCountdown;
    g_Log.clear();
    BossDefeatStage1();
    ++calls;
    if (!g_Log.empty()) byCount[c] = g_Log;
    // Guards the read below: after the last call the boss is gone and `b` dangles.
    if (g_BossDefeated != 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(b->definition->colour), c <= 50 ? 0u : 0xFFFFFFFFu) << c;
    }
  }
  EXPECT_EQ(calls, 351);
  // The big explosion is logged 64 left of and 64 above the boss's 300,200, the sparks at the
  // centre itself.
  const std::string big = "explosion 0 chain 4 at 236,136";
  const std::string spark = "explosion 1 chain 1 at 300,200";
  std::vector<int> bigAt;
  int sparks = 0;
  for (const auto& [c, log] : byCount) {
    for (const std::string& s : log) {
      if (s == big) bigAt.push_back(c);
      if (s == spark) ++sparks;
    }
  }
  // The map iterates by rising key, so the counts come out from 10 up to 300, the reverse of the
  // order in which they were played.
  EXPECT_EQ(bigAt, (std::vector<int>{10, 20, 30, 40, 50, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260,
                                     280, 300}));
  // Every 10 from 300 down to 150, every 5 below.
  EXPECT_EQ(sparks, 16 + 29);
  // The order inside one call counts too: the log keeps the lines as they were made.
  EXPECT_EQ(byCount[50], (std::vector<std::string>{big, "explosion 3 chain 1 at 300,200", "explosion 2 chain 1 at 300,200",
                                                   spark}));
  EXPECT_TRUE(byCount.count(0) == 0);
  // The end: no novel scenes here, so the result comes with its tally.
  EXPECT_TRUE(g_BossList->Empty());
  EXPECT_EQ(g_GameState, GameState::StageResult);
  EXPECT_EQ(g_LifeBonus, 25000);
  EXPECT_EQ(g_ShakeFrames, 0);
}

TEST_F(DefeatTest, TheFirstFrameShakesCallsOutAndBlasts) {
  Defeated(300.0f, 200.0f);
  BossDefeatStage1();
  EXPECT_EQ(g_ShakeFrames, 20);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], 14);
  EXPECT_EQ(g_SoundRequest[kBossExplosionChannel], 1);
}

struct EndCase {
  const char* name;
  int editor;
  int noNovel;
  GameState state;
  bool tallied;
};

// The end step: the editor's first page, the result at once without story
// scenes, and with them the after-boss scene; with no page to show (none
// could be made) the result comes as without scenes.
TEST_F(DefeatTest, TheEndStepByMode) {
  const EndCase cases[] = {
      {"editor", 1, 0, GameState::EditorEdit, false},
      {"no novel", 0, 1, GameState::StageResult, true},
      {"novel without a page", 0, 0, GameState::StageResult, true},
  };
  for (const EndCase& c : cases) {
    g_BossList->Clear();
    g_GameState = GameState::BossBattle;
    g_EditorMode = c.editor;
    g_NoNovelMode = c.noNovel;
    // A value the tally cannot give for a life of 50, so that it still being there means no tally
    // was made.
    g_LifeBonus = -1;
    // Any count but zero will do: the end step has to stop a shake that is still running.
    g_ShakeFrames = 7;
    Boss* b = Defeated(300.0f, 200.0f);
    // The last value of the countdown, so a single call goes straight to the end step.
    b->defeatCountdown = -50;
    BossDefeatStage1();
    EXPECT_EQ(g_GameState, c.state) << c.name;
    EXPECT_EQ(g_BossDefeated, 0) << c.name;
    EXPECT_TRUE(g_BossList->Empty()) << c.name;
    EXPECT_EQ(g_ShakeFrames, 0) << c.name;
    EXPECT_EQ(g_LifeBonus != -1, c.tallied) << c.name;
  }
}

TEST_F(DefeatTest, StagesTwoAndFiveKeepTheirLasersClosing) {
  g_Stage = 2;
  GiveSlots<SecondBoss>(g_SecondBossList, 2);
  Enemy& record = Tail(5);
  SecondBoss* b = NewSecondBoss(record, 0);
  ASSERT_NE(b, nullptr);
  b->defeatCountdown = 120;
  auto* laser = ::new (LaserTypeA::PoolTake())
      LaserTypeA(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 10, 0.5f, 10.0f, 1.0f, 0, 0.0f, 0.0f, 0, 0, 1, 0.0f);
  // The laser starts in its closing state with its core at 0.5; one call in the middle of the
  // countdown must lower that. Without this step a closing laser would stay on the field as it was
  // when the form ended.
  laser->laserState = kLaserClosing;
  laser->coreAlpha = 0.5f;
  BossDefeatStage2();
  EXPECT_LT(laser->coreAlpha, 0.5f);
  g_LaserTypeAList->Clear();
}

TEST_F(DefeatTest, TheStageSixBossBringsInItsFinalForm) {
  g_Stage = 6;
  GiveSlots<SixthBoss>(g_SixthBossList, 3);
  GiveSlots<ProbeBody>(g_DebrisList, 4);
  Enemy& record = Tail(10);
  record.startX = 400.0f;
  record.startY = 220.0f;
  auto* b = ::new (g_SixthBossList->Take()) SixthBoss(record, 2);
  b->halfWidth = b->halfHeight = 64.0f;
  b->UpdatePlacement();
  b->defeated = 1;
  b->defeatCountdown = 300;
  g_BossDefeated = 1;
  std::vector<int> blasts;
  int debris = 0;
  int calls = 0;
  while (g_BossDefeated != 0 && calls < 400) {
    const int c = b->defeatCountdown;
    g_Log.clear();
    BossDefeatStage6();
    ++calls;
    for (const std::string& s : g_Log) {
      if (s.rfind("explosion 0", 0) == 0) blasts.push_back(c);
      if (s.rfind("debris", 0) == 0) ++debris;
    }
    // `c` is the count the call started from, so the phase is looked at right after the frame of
    // 65.
    if (c == 65) {
      EXPECT_EQ(g_StageExitPhase, 2);
    }
  }
  EXPECT_EQ(calls, 351);
  // Gathered call by call, so these run downwards, unlike the sorted map of the standard sequence.
  EXPECT_EQ(blasts, (std::vector<int>{240, 220, 200, 180, 160, 140, 120, 110, 100, 80, 60, 40, 30, 10}));
  EXPECT_EQ(debris, 100);  // every third count from 300 down to 3
  EXPECT_EQ(g_Log.back(), "make stage 6 form 3 kind 0 at 400,220");
  // The final form's record, 9 from the end, has taken over the place of the defeated form, whose
  // own record is 10 from the end. The game state stays at the battle, as the stage is not over
  // yet.
  EXPECT_EQ(Tail(9).startX, 400.0f);
  EXPECT_TRUE(g_SixthBossList->Empty());
  EXPECT_EQ(g_GameState, GameState::BossBattle);
}

TEST_F(DefeatTest, DebrisDrawsItsPlaceEvenWhenItsPoolIsFull) {
  g_Stage = 6;
  GiveSlots<SixthBoss>(g_SixthBossList, 3);
  Enemy& record = Tail(10);
  auto* b = ::new (g_SixthBossList->Take()) SixthBoss(record, 2);
  b->defeatCountdown = 99;  // a multiple of 3, no blast
  while (g_DebrisList->FreeCount() > 0) g_DebrisList->Take();
  // The sequence must take its random number whether or not a slot is free, or later draws would
  // depend on how full the pool is. A second generator with the same seed makes one draw by hand;
  // if both then give the same number, exactly one was used.
  g_Random.Seed(4);
  BossDefeatStage6();
  Random same;
  same.Seed(4);
  same.Next();  // the x of the debris that found no slot
  EXPECT_EQ(g_Random.Next(), same.Next());
}

// --- The tally.

struct TallyCase {
  const char* name;
  float life;
  int melee;
  int maxBeat;
  // This and `special` are copied to g_NoEnemyEscaped and g_NoBossArsMagna, so 1 means that none
  // escaped or none was used, and the bonus is due.
  int escaped;
  int special;
  int timeLeft;
  // The expected bonuses, before any Beat factor.
  int life_, melee_, beat_, noEscape_, noSpecial_, time_;
  int maxBeatAfter;
};

// Life below 100 earns 500 a point (99.5 gives 49,750), a full life 100,000 instead of 50,000.
// Melee hits earn 500 each. Beat earns 100 each up to 776, and from 777 on a flat 100,000. Time
// counts whole seconds at 1,000 each: 3599 / 60 gives 59.
TEST_F(DefeatTest, TheTallyOfEachBonus) {
  const TallyCase cases[] = {
      {"full life", 100.0f, 0, 0, 0, 0, 0, 100000, 0, 0, 0, 0, 0, 0},
      {"life 99.5", 99.5f, 0, 0, 0, 0, 0, 49750, 0, 0, 0, 0, 0, 0},
      {"life 99.9", 99.9f, 0, 0, 0, 0, 0, 49950, 0, 0, 0, 0, 0, 0},
      {"melee", 0.0f, 7, 0, 0, 0, 0, 0, 3500, 0, 0, 0, 0, 0},
      {"beat", 0.0f, 0, 776, 0, 0, 0, 0, 0, 77600, 0, 0, 0, 776},
      {"beat at its cap", 0.0f, 0, 777, 0, 0, 0, 0, 0, 100000, 0, 0, 0, 777},
      {"beat above its cap", 0.0f, 0, 900, 0, 0, 0, 0, 0, 100000, 0, 0, 0, 777},
      {"no escape", 0.0f, 0, 0, 1, 0, 0, 0, 0, 0, 100000, 0, 0, 0},
      {"no special", 0.0f, 0, 0, 0, 1, 0, 0, 0, 0, 0, 100000, 0, 0},
      {"59 frames", 0.0f, 0, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 0},
      {"60 frames", 0.0f, 0, 0, 0, 0, 60, 0, 0, 0, 0, 0, 1000, 0},
      {"3599 frames", 0.0f, 0, 0, 0, 0, 3599, 0, 0, 0, 0, 0, 59000, 0},
  };
  for (const TallyCase& c : cases) {
    // Cleared so that no case can pass on the figures of the one before it.
    g_LifeBonus = g_MeleeBonus = g_BeatBonus = g_NoEscapeBonus = g_NoArsMagnaBonus = g_TimeBonus = 0;
    g_PlayerDate.score = 0;
    g_PlayerDate.life = c.life;
    g_MeleeHitCount = c.melee;
    g_MaxBeat = c.maxBeat;
    g_NoEnemyEscaped = c.escaped;
    g_NoBossArsMagna = c.special;
    g_BossTimeLeft = c.timeLeft;
    TallyStageScore();
    EXPECT_EQ(g_LifeBonus, c.life_) << c.name;
    EXPECT_EQ(g_MeleeBonus, c.melee_) << c.name;
    EXPECT_EQ(g_BeatBonus, c.beat_) << c.name;
    EXPECT_EQ(g_NoEscapeBonus, c.noEscape_) << c.name;
    EXPECT_EQ(g_NoArsMagnaBonus, c.noSpecial_) << c.name;
    EXPECT_EQ(g_TimeBonus, c.time_) << c.name;
    EXPECT_EQ(g_MaxBeat, c.maxBeatAfter) << c.name;
    // With no Beat count the bonuses go in unmultiplied.
    EXPECT_EQ(g_PlayerDate.score, c.life_ + c.melee_ + c.beat_ + c.noEscape_ + c.noSpecial_ + c.time_) << c.name;
  }
}

TEST_F(DefeatTest, TheRunsHighestBeatOnlyRises) {
  g_RunMaxBeat = 300;
  g_MaxBeat = 200;
  TallyStageScore();
  EXPECT_EQ(g_RunMaxBeat, 300);
  // The run's record takes the full 900, although the tally cuts g_MaxBeat itself to 777; so the
  // record has to be raised before the cut.
  g_MaxBeat = 900;
  TallyStageScore();
  EXPECT_EQ(g_RunMaxBeat, 900);
}

// The tally multiplies each bonus by the factor of the Beat meter's chain:
// a full life (100,000) at level 1 with a chain of 250 (x 25,000) is
// 2,500,000,000 points, carried whole into the billions.
TEST_F(DefeatTest, TheTallyMultipliesByTheBeatChainIntoTheBillions) {
  MakeBeat();
  ASSERT_NE(TheBeat(), nullptr);
  TheBeat()->count = 250;
  g_BeatLevel = 1;
  g_PlayerDate.life = 100.0f;
  g_PlayerDate.score = 999999999;
  TallyStageScore();
  // The bonus shown stays unmultiplied; only the score gets the factor. 999,999,999 +
  // 2,500,000,000 = 3,499,999,999, which splits into 3 and 499,999,999.
  EXPECT_EQ(g_LifeBonus, 100000);
  EXPECT_EQ(g_PlayerDate.scoreBillions, 3);
  EXPECT_EQ(g_PlayerDate.score, 499999999);
}

// A full life at the top Beat level is 100,000 x 1,000,000 points: the
// product is taken in 64 bits and split into billions and the rest.
TEST_F(DefeatTest, LargeProductsGoIntoTheBillionsWhole) {
  g_PlayerDate.score = 999999999;
  g_PlayerDate.scoreBillions = 2;
  AddToScore(100000LL * 1000000LL);
  EXPECT_EQ(g_PlayerDate.scoreBillions, 2 + 100 + 0);
  EXPECT_EQ(g_PlayerDate.score, 999999999);
  // One more point tips the lower part over: 999,999,999 + 1 leaves 0 and carries one billion.
  AddToScore(1);
  EXPECT_EQ(g_PlayerDate.scoreBillions, 103);
  EXPECT_EQ(g_PlayerDate.score, 0);
  // 2,200,000,123 points: two billions and 200,000,123, more than 32 bits signed can hold.
  AddToScore(1000LL * 22 * 100000 + 123);
  EXPECT_EQ(g_PlayerDate.scoreBillions, 105);
  EXPECT_EQ(g_PlayerDate.score, 200000123);
}

}  // namespace
