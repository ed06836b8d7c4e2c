#include "world/edit_units.h"

#include <gtest/gtest.h>

namespace {

TEST(EditUnits, ConvertsEachFieldToPlayUnits) {
  Enemy e;
  e.Reset();
  e.size = 15;
  e.colour = 3;
  e.speed[2] = 250;
  e.speedLimit[2] = 500;
  e.acceleration[2] = 25;
  e.stopDistance[2] = 80;
  e.moveShape[2] = {0, 1};
  e.phaseAngle[2] = {-4500, 4500};  // curve: -45 deg -> 3150 tenths; meander: 45 as is
  e.childAngle[1] = 900;
  e.childLineSpeedStep[1] = 300;
  e.childLineAccelerationStep[1] = 50;
  e.bulletSpeed[0][4] = 300;
  e.bulletSize[0][4] = 1000;
  e.bulletColour[0][4] = 9;  // not an index: kept
  e.bulletMoveShape[0][4] = {0, 3};
  e.bulletPhaseAngle[0][4] = {1000000, 3000};
  e.burstAngle[0][4] = 450;
  e.vortex[0][4] = 200;
  ConvertToPlayUnits(e);
  EXPECT_FLOAT_EQ(e.size, 1.5f);
  EXPECT_EQ(static_cast<std::uint32_t>(e.colour), 0xFF0000FFu);
  EXPECT_FLOAT_EQ(e.speed[2], 2.5f);
  EXPECT_FLOAT_EQ(e.speedLimit[2], 5.0f);
  EXPECT_FLOAT_EQ(e.acceleration[2], 0.025f);
  EXPECT_FLOAT_EQ(e.stopDistance[2], 8.0f);
  EXPECT_FLOAT_EQ(e.phaseAngle[2][0], 3150.0f);
  EXPECT_FLOAT_EQ(e.phaseAngle[2][1], 45.0f);
  EXPECT_FLOAT_EQ(e.childAngle[1], 90.0f);
  EXPECT_FLOAT_EQ(e.childLineSpeedStep[1], 3.0f);
  EXPECT_FLOAT_EQ(e.childLineAccelerationStep[1], 0.05f);
  EXPECT_FLOAT_EQ(e.bulletSpeed[0][4], 3.0f);
  EXPECT_FLOAT_EQ(e.bulletSize[0][4], 1.0f);
  EXPECT_EQ(e.bulletColour[0][4], 9);
  // A bullet curve angle far beyond one turn still lands inside one: 10000
  // degrees is 100000 tenths, 2800 after whole turns.
  EXPECT_FLOAT_EQ(e.bulletPhaseAngle[0][4][0], 2800.0f);
  EXPECT_FLOAT_EQ(e.bulletPhaseAngle[0][4][1], 30.0f);  // zigzag bullets keep degrees
  EXPECT_FLOAT_EQ(e.burstAngle[0][4], 45.0f);
  EXPECT_FLOAT_EQ(e.vortex[0][4], 2.0f);
}

}  // namespace
