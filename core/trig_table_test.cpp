#include "core/trig_table.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TrigTableTest, EveryAngleWrapsIntoTheTable) {
  struct Case {
    long long in;
    int out;
  };
  const Case cases[] = {{0, 0},       {3599, 3599}, {3600, 0},       {3610, 10},   {7200, 0},
                        {-1, 3599},   {-10, 3590},  {-3600, 0},      {-3601, 3599}, {INT_MAX, INT_MAX % 3600},
                        {INT_MIN, 3600 + INT_MIN % 3600}, {LLONG_MIN, static_cast<int>(3600 + LLONG_MIN % 3600)}};
  for (const Case& c : cases) EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
}

TEST(TrigTableTest, LookupsReadTheWrappedEntry) {
  BuildTrigTables();
  EXPECT_EQ(TableCos(3600), g_CosTable[0]);
  EXPECT_EQ(TableSin(3600), g_SinTable[0]);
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
