/*
 * Checks that whole and fractional angles wrap into one turn and that the table lookups use the
 * wrapped index. The wrapping needs no tables; only the last test builds them, and it frees them
 * again.
 */
#include "core/trig_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(TrigTableTest, EveryAngleWrapsIntoTheTable) {
  struct Case {
    long long in;
    int out;
  };
  // C++ remainders take the sign of the dividend: -3601 % 3600 is -1, and adding a turn gives
  // 3599. The extreme values make sure that this addition does not overflow.
  const Case cases[] = {{0, 0},       {3599, 3599}, {3600, 0},       {3610, 10},   {7200, 0},
                        {-1, 3599},   {-10, 3590},  {-3600, 0},      {-3601, 3599}, {INT_MAX, INT_MAX % 3600},
                        {INT_MIN, 3600 + INT_MIN % 3600}, {LLONG_MIN, static_cast<int>(3600 + LLONG_MIN % 3600)}};
  for (const Case& c : cases) EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
}

TEST(TrigTableTest, AnglesThatAreNoWholeNumberWrapIntoOneTurn) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {
      {0.0f, 0.0f},       {3599.5f, 3599.5f},  {3600.0f, 0.0f},   {7250.5f, 50.5f},
      {-10.0f, 3590.0f},  {-3600.0f, 0.0f},    {-36000.5f, 3599.5f},
      {1e9f, 2800.0f},    {-1e9f, 800.0f},     // 1e9 = 277777 turns + 2800
      {-1e-8f, 0.0f},     // rounds up to a whole turn
      {kNan, 0.0f},       {kInf, 0.0f},        {-kInf, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapTenths(c.in), c.out) << c.in;
  // A double is wrapped before it is rounded to single precision.
  EXPECT_EQ(WrapTenths(3600.0 * 1000003 + 0.25), 0.25f);
  // In double the sum stays just below 3600; only the narrowing to float rounds it up to a whole
  // turn, which becomes 0.
  EXPECT_EQ(WrapTenths(-1e-12), 0.0f);
  EXPECT_EQ(WrapTenths(-0.25), 3599.75f);
  EXPECT_EQ(WrapTenths(std::nan("")), 0.0f);
}

TEST(TrigTableTest, LookupsReadTheWrappedEntry) {
  BuildTrigTables();
  EXPECT_EQ(TableCos(3600), g_CosTable[0]);
  EXPECT_EQ(TableSin(3600), g_SinTable[0]);
  // -900 wraps to 2700, three quarters of a turn.
  EXPECT_EQ(TableSin(-900), g_SinTable[2700]);
  EXPECT_EQ(TableCos(0), 1.0f);
  EXPECT_EQ(TableSin(0), 0.0f);
  EXPECT_FLOAT_EQ(TableSin(900), 1.0f);
  EXPECT_FLOAT_EQ(TableCos(450), 0.70710677f);
  EXPECT_NEAR(TableCos(1800), -1.0f, 1e-7f);
  FreeTrigTables();
  EXPECT_EQ(g_SinTable, nullptr);
  EXPECT_EQ(g_CosTable, nullptr);
}

}  // namespace
