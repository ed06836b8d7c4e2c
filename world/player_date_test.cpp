/*
 * Pins down how a Player gets its numbers and how PlayerDate::Start prepares the heroine for a
 * stage. The Player tests go through two layers: SetHeroine fills in built-in values, then
 * ApplyParamColumn overwrites them from one table column, falling back to the built-in value where
 * an entry is unusable. The Start tests work on globals, so they dirty the fields first and then
 * check what Start resets, derives or keeps. Values are compared exactly, without tolerance.
 */
#include "world/player_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/game_state.h"
#include "records/save_data.h"
#include "player/player_test_fixture.h"

namespace {

// The rows below are filled by position, so this member order must match them. firstDuration and
// secondDuration are the two values arsMagnaDuration can take, depending on arsMagnaVariant.
struct BuiltIn {
  float meleeGaugeRate, meleePower;
  int meleeFrames;
  float shotPower, attack, defence, meleeReach, meleeAngle, shotSpeed, shotSpread;
  int shotInterval, shotCount;
  float speed0, speed1, speed2, hitRadius;
  int firstDuration, secondDuration;
  float arsMagnaRate, sub0, sub1, sub2;
};

TEST(PlayerTest, EachHeroineHasHerBuiltInParameters) {
  const BuiltIn table[3] = {
      {3.0f, 500, 4, 50, 1000, 50, 130, 60, 20, 10, 3, 2, 7.0f, 3.5f, 2.0f, 0.5f, 500, 1200, 0.015f, 120, 15, 1.0f},
      {2.0f, 350, 1, 40, 1000, 40, 90, 0, 20, 30, 3, 3, 5.0f, 2.5f, 1.5f, 0.5f, 400, 900, 0.02f, 10, 400, 0.8f},
      {2.5f, 400, 1, 45, 300, 32, 110, 40, 20, 15, 3, 2, 6.0f, 3.0f, 1.75f, 0.5f, 900, 900, 0.017f, 900, 400, 4.0f},
  };
  for (int h = 1; h <= 3; ++h) {
    const BuiltIn& b = table[h - 1];
    for (int variant : {1, 0}) {
      Player p;
      // The variant is set before SetHeroine because the duration is picked during that call:
      // heroine 1 gets 500 with variant 1 and 1200 with variant 0. Heroine 3 has 900 for both, so
      // her row cannot tell the variants apart.
      p.arsMagnaVariant = variant;
      p.SetHeroine(h);
      EXPECT_EQ(p.heroine, h);
      EXPECT_EQ(p.arsMagnaVariant, variant);
      EXPECT_EQ(p.arsMagnaDuration, variant != 0 ? b.firstDuration : b.secondDuration) << h;
      EXPECT_EQ(p.life, 100.0f);
      EXPECT_EQ(p.arsMagnaGauge, 100.0f);
      EXPECT_EQ(p.meleeGauge, 100.0f);
      EXPECT_EQ(p.meleeGaugeRate, b.meleeGaugeRate);
      EXPECT_EQ(p.meleePower, b.meleePower);
      EXPECT_EQ(p.meleeFrames, b.meleeFrames);
      EXPECT_EQ(p.shotPower, b.shotPower);
      EXPECT_EQ(p.attack, b.attack);
      EXPECT_EQ(p.defence, b.defence);
      EXPECT_EQ(p.meleeReach, b.meleeReach);
      EXPECT_EQ(p.meleeAngle, b.meleeAngle);
      EXPECT_EQ(p.shotSpeed, b.shotSpeed);
      EXPECT_EQ(p.shotSpread, b.shotSpread);
      EXPECT_EQ(p.shotInterval, b.shotInterval);
      EXPECT_EQ(p.shotCount, b.shotCount);
      EXPECT_EQ(p.speeds[0], b.speed0);
      EXPECT_EQ(p.speeds[1], b.speed1);
      EXPECT_EQ(p.speeds[2], b.speed2);
      EXPECT_EQ(p.hitRadius, b.hitRadius);
      EXPECT_EQ(p.arsMagnaRate, b.arsMagnaRate);
      EXPECT_EQ(p.subShotParams[0], b.sub0);
      EXPECT_EQ(p.subShotParams[1], b.sub1);
      EXPECT_EQ(p.subShotParams[2], b.sub2);
    }
  }
}

// The number itself is still stored, but life stays 0 instead of 100 and the duration keeps its
// constructed 100, so an unknown heroine is left with the constructor's values.
TEST(PlayerTest, AHeroineNumberOutsideOneToThreeChangesNothingElse) {
  Player p;
  p.SetHeroine(4);
  EXPECT_EQ(p.heroine, 4);
  EXPECT_EQ(p.life, 0.0f);
  EXPECT_EQ(p.arsMagnaDuration, 100);
  EXPECT_EQ(p.arsMagnaRate, 0.00025f);
  EXPECT_EQ(p.shotCount, 0);
}

// Every parameter k of heroine h holds 1000 h + k, so each field shows
// where it was taken from.
HeroineParamTable NumberedTable() {
  HeroineParamTable t;
  for (int k = 0; k < HeroineParamTable::kParams; ++k) {
    for (int h = 1; h <= 3; ++h) {
      // Small numbers for the fields that are bounded.
      const int v = (k == 1 || k == 12) ? 10 * h + k : (k == 4 ? h + 10 : 1000 * h + k);
      // The setter must match the parameter's type. Parameter 10 is an integer with a scale of its
      // own, giving 210 for heroine 2, while parameter 4 gives 12 and parameter 12 gives 32.
      if (HeroineParamTable::IsInt(k)) {
        t.SetInt(k, h, k == 10 ? 100 * h + k : v);
      } else {
        t.SetFloat(k, h, static_cast<float>(v));
      }
    }
  }
  return t;
}

TEST(PlayerTest, AppliesTheColumnParameterByParameter) {
  const HeroineParamTable t = NumberedTable();
  Player p;
  p.arsMagnaVariant = 1;
  p.SetHeroine(2);
  // Differs from the 100 that SetHeroine gives, so a column that wrote life would show up below.
  p.life = 42.0f;
  // Columns count from 0 while the table's setters take the heroine number from 1, so index 1
  // reads heroine 2's values, the 2000s.
  p.ApplyParamColumn(t, 1);
  EXPECT_EQ(p.shotPower, 2000.0f);
  EXPECT_EQ(p.shotSpread, 21.0f);
  EXPECT_EQ(p.shotSpeed, 2002.0f);
  EXPECT_EQ(p.shotInterval, 2003);
  EXPECT_EQ(p.shotCount, 12);
  EXPECT_EQ(p.subShotParams[0], 2005.0f);
  EXPECT_EQ(p.subShotParams[1], 2006.0f);
  EXPECT_EQ(p.subShotParams[2], 2007.0f);
  EXPECT_EQ(p.meleeGaugeRate, 2008.0f);
  EXPECT_EQ(p.meleePower, 2009.0f);
  EXPECT_EQ(p.meleeFrames, 210);
  EXPECT_EQ(p.meleeReach, 2011.0f);
  EXPECT_EQ(p.meleeAngle, 32.0f);
  EXPECT_EQ(p.attack, 2013.0f);
  EXPECT_EQ(p.arsMagnaRate, 2015.0f);
  EXPECT_EQ(p.speeds[0], 2016.0f);
  EXPECT_EQ(p.speeds[1], 2017.0f);
  EXPECT_EQ(p.speeds[2], 2018.0f);
  EXPECT_EQ(p.defence, 2019.0f);
  EXPECT_EQ(p.hitRadius, 2020.0f);
  // Untouched.
  EXPECT_EQ(p.life, 42.0f);
  EXPECT_EQ(p.heroine, 2);
  EXPECT_EQ(p.arsMagnaDuration, 400);
  EXPECT_EQ(p.arsMagnaVariant, 1);

  p.arsMagnaVariant = 0;
  // The index alone picks the column: this Player is still heroine 2 but now reads heroine 3's
  // values. The variant picks the attack parameter, 13 when it is 1 and 14 when it is 0, hence
  // 3014 here and 2013 above.
  p.ApplyParamColumn(t, 2);
  EXPECT_EQ(p.attack, 3014.0f);
}

TEST(PlayerTest, AColumnOutsideTheTableChangesNothing) {
  const HeroineParamTable t = NumberedTable();
  // One below the first column, one past the last, and far outside. Heroine 1's own values must
  // survive; column 0 would have given a shotPower of 1000.
  for (int index : {-1, 3, 1000}) {
    Player p;
    p.SetHeroine(1);
    p.ApplyParamColumn(t, index);
    EXPECT_EQ(p.shotPower, 50.0f) << index;
    EXPECT_EQ(p.speeds[0], 7.0f) << index;
  }
}

// A damaged system.bin: a value that is not finite or lies outside what its
// use can bear gives way to the heroine's built-in value.
TEST(PlayerTest, UnusableTableValuesTakeTheBuiltInValue) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct FloatCase {
    int k;
    float stored;
    // A pointer to member lets one loop check a different field for each row.
    float Player::*field;
    float builtIn;  // heroine 3
  };
  // Each row spoils one parameter of heroine 3. The infinities are tried with both signs, and 361
  // lies just beyond the 360 limit for an angle. The attack row relies on a fresh Player having a
  // non-zero variant, since otherwise parameter 14 would be read and attack would be 3014.
  const FloatCase floats[] = {
      {0, kNaN, &Player::shotPower, 45.0f},       {2, kInf, &Player::shotSpeed, 20.0f},
      {2, -kInf, &Player::shotSpeed, 20.0f},      {1, 361.0f, &Player::shotSpread, 15.0f},
      {1, -1.0e9f, &Player::shotSpread, 15.0f},   {12, 1.0e30f, &Player::meleeAngle, 40.0f},
      {20, -0.5f, &Player::hitRadius, 0.5f},      {19, kNaN, &Player::defence, 32.0f},
      {13, kInf, &Player::attack, 300.0f},        {8, kNaN, &Player::meleeGaugeRate, 2.5f},
  };
  for (const FloatCase& c : floats) {
    // A fresh table and Player for each case keep one bad value from hiding another. Had parameter
    // 0 been left alone, shotPower would be 3000 rather than the built-in 45, so a pass proves the
    // fallback ran.
    HeroineParamTable t = NumberedTable();
    t.SetFloat(c.k, 3, c.stored);
    Player p;
    p.SetHeroine(3);
    p.ApplyParamColumn(t, 2);
    EXPECT_EQ(p.*c.field, c.builtIn) << "k " << c.k << " value " << c.stored;
  }
  struct IntCase {
    int k;
    std::int32_t stored;
    std::int32_t Player::*field;
    std::int32_t builtIn;
  };
  // Negative counts and intervals are refused, as are the extremes of the integer range. For
  // meleeFrames 3601 is already too large, while the numbered table's 310 would be accepted.
  const IntCase ints[] = {
      {3, std::numeric_limits<std::int32_t>::min(), &Player::shotInterval, 3},
      {3, -1, &Player::shotInterval, 3},
      {4, std::numeric_limits<std::int32_t>::max(), &Player::shotCount, 2},
      {4, -2, &Player::shotCount, 2},
      {10, std::numeric_limits<std::int32_t>::min(), &Player::meleeFrames, 1},
      {10, 3601, &Player::meleeFrames, 1},
  };
  for (const IntCase& c : ints) {
    HeroineParamTable t = NumberedTable();
    t.SetInt(c.k, 3, c.stored);
    Player p;
    p.SetHeroine(3);
    p.ApplyParamColumn(t, 2);
    EXPECT_EQ(p.*c.field, c.builtIn) << "k " << c.k << " value " << c.stored;
  }
  // The edges of what a use bears are kept.
  HeroineParamTable t = NumberedTable();
  // These sit on the accepted side of the limits tried above: -360 against 361 for the spread, 0
  // against -1 for the interval, and 0 against -0.5 for the radius.
  t.SetFloat(1, 3, -360.0f);
  t.SetInt(4, 3, 500);
  t.SetInt(3, 3, 0);
  t.SetFloat(20, 3, 0.0f);
  Player p;
  p.SetHeroine(3);
  p.ApplyParamColumn(t, 2);
  EXPECT_EQ(p.shotSpread, -360.0f);
  EXPECT_EQ(p.shotCount, 500);
  EXPECT_EQ(p.shotInterval, 0);
  EXPECT_EQ(p.hitRadius, 0.0f);
}

// Before any Start, swingStep is already 28, the swing end of heroine 1, and the invulnerability
// is 180 frames, where Start sets 90.
TEST(PlayerDateTest, ConstructionSetsTheStartingCounters) {
  PlayerDate d;
  EXPECT_EQ(d.heroine, 1);
  EXPECT_EQ(d.arsMagnaVariant, 1);
  EXPECT_EQ(d.swingStep, 28);
  EXPECT_EQ(d.swingFacing, 1);
  EXPECT_EQ(d.entryTimer, 60);
  EXPECT_EQ(d.invulnerableTimer, 180);
  EXPECT_EQ(d.score, 0);
  EXPECT_EQ(d.hitBox[3], 0.0f);
}

using PlayerStartTest = PlayerFixture;

// The sprite quad and the trail must move with the position, or the first drawing would use old
// corners. The quad reaches 64 to each checked side: from x -60 its left edge is -124, and in
// stage 5, from y 499, its lower edge is 563.
TEST_F(PlayerStartTest, StartsLeftOfTheFieldOrBelowItInStageFive) {
  for (int stage = 1; stage <= 6; ++stage) {
    g_Stage = stage;
    g_PlayerDate.SetHeroine(1);
    g_PlayerDate.Start();
    const float x = stage == 5 ? 340.0f : -60.0f;
    const float y = stage == 5 ? 499.0f : 240.0f;
    EXPECT_EQ(g_PlayerDate.position[0], x) << stage;
    EXPECT_EQ(g_PlayerDate.position[1], y) << stage;
    EXPECT_EQ(g_PlayerDate.hitCentre[0], x);
    EXPECT_EQ(g_PlayerDate.spriteQuad.corner[0].x, x - 64.0f);
    EXPECT_EQ(g_PlayerDate.spriteQuad.corner[2].y, y + 64.0f);
    EXPECT_EQ(g_PlayerDate.trail[19].corner[3].x, x - 64.0f);
  }
}

TEST_F(PlayerStartTest, SetsUpSpeedsTimersAndTheSwingEffectsEnd) {
  const int swingEnds[3] = {28, 30, 60};
  for (int h = 1; h <= 3; ++h) {
    // A new record for each heroine keeps the previous pass from supplying the expected values.
    // The assignments after SetHeroine then plant leftovers that Start has to clear.
    g_PlayerDate = PlayerDate();
    g_PlayerDate.SetHeroine(h);
    g_PlayerDate.facing = 0;
    g_PlayerDate.wasHit = 1;
    g_PlayerDate.meleeTimer = 7;
    g_PlayerDate.hitShake = 31;
    g_PlayerDate.Start();
    for (int m = 0; m < 3; ++m) {
      EXPECT_EQ(g_PlayerDate.speedX[m], g_PlayerDate.speeds[m]);
      EXPECT_EQ(g_PlayerDate.speedY[m], g_PlayerDate.speeds[m]);
      // Start must use this same table entry, since the product is compared exactly. SetHeroine
      // has to run before Start because all three speed sets derive from speeds.
      EXPECT_EQ(g_PlayerDate.speedDiagonal[m], g_PlayerDate.speeds[m] * g_CosTable[450]);
    }
    EXPECT_EQ(g_PlayerDate.swingStep, swingEnds[h - 1]);
    EXPECT_EQ(g_PlayerDate.facing, 1);
    EXPECT_EQ(g_PlayerDate.entryTimer, 60);
    EXPECT_EQ(g_PlayerDate.invulnerableTimer, 90);
    EXPECT_EQ(g_PlayerDate.wasHit, 0);
    EXPECT_EQ(g_PlayerDate.meleeTimer, 0);
    EXPECT_EQ(g_PlayerDate.hitShake, 0);
    EXPECT_EQ(g_PlayerDate.auraSize, 5);
    EXPECT_EQ(g_PlayerDate.colour[3], 1.0f);
  }
}

// The score survives only when the run continues and the editor is off; both parts, score and
// scoreBillions, are kept or zeroed together.
TEST_F(PlayerStartTest, OnlyARunGoingOnKeepsItsScore) {
  struct Case {
    int runContinues, editor;
    bool kept;
  };
  for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}}) {
    g_PlayerDate.score = 123;
    g_PlayerDate.scoreBillions = 4;
    g_RunContinues = c.runContinues;
    g_EditorMode = c.editor;
    g_PlayerDate.Start();
    EXPECT_EQ(g_PlayerDate.score, c.kept ? 123 : 0);
    EXPECT_EQ(g_PlayerDate.scoreBillions, c.kept ? 4 : 0);
  }
  // The last case leaves both flags at 1, and as globals they would carry over into later code.
  g_RunContinues = 0;
  g_EditorMode = 0;
}

TEST_F(PlayerStartTest, ClearsTheStageTallyAndItsFlagsByTheContinuesUsed) {
  g_MeleeHitCount = 5;
  g_MaxBeat = 300;
  g_RunMaxBeat = 400;
  // With the full allowance left, both flags start at 1 and the run's highest Beat is kept. With
  // one continue used, the flags start at 0 and g_RunMaxBeat is zeroed too. The stage's own tally
  // is cleared in the first case.
  g_ContinuesLeft = g_ContinueAllowance;
  g_PlayerDate.Start();
  EXPECT_EQ(g_MeleeHitCount, 0);
  EXPECT_EQ(g_MaxBeat, 0);
  EXPECT_EQ(g_NoEnemyEscaped, 1);
  EXPECT_EQ(g_NoBossArsMagna, 1);
  EXPECT_EQ(g_RunMaxBeat, 400);
  g_ContinuesLeft = g_ContinueAllowance - 1;
  g_PlayerDate.Start();
  EXPECT_EQ(g_NoEnemyEscaped, 0);
  EXPECT_EQ(g_NoBossArsMagna, 0);
  EXPECT_EQ(g_RunMaxBeat, 0);
}

}  // namespace
