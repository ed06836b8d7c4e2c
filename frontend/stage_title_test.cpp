/*
 * Checks the stage title's fade, counter and width rules by calling the free functions with plain
 * values, so no device, texture or global state is needed. A failed check prints the counter or
 * stage it was made for.
 */
#include "frontend/stage_title.h"

#include <gtest/gtest.h>

namespace {

TEST(StageTitle, FactorsByCounter) {
  // Rows sit on both sides of a step: 50 still has the veil, 51 has none and starts the tower.
  const struct {
    int c;
    bool q3;
    StageTitleFactors f;
  } cases[] = {
      {0, false, {1, 0, 0, 0, 0}},       {25, false, {1, 0.5f, 0, 0, 0}},
      {50, false, {1, 1, 0, 0, 0}},      {51, false, {0, 1, 0.02f, 0, 0}},
      {100, false, {0, 1, 1, 0, 0}},     {125, false, {0, 1, 1, 0.5f, 0}},
      {175, false, {0, 1, 1, 1, 0.5f}},  {200, false, {0, 1, 1, 1, 1}},
      {300, false, {0, 1, 1, 1, 1}},     {250, true, {0, 1, 1, 1, 1}},
      {300, true, {0, 0, 0, 0, 0}},      {275, true, {0, 0.5f, 0.5f, 0.5f, 0.5f}},
      {351, true, {0, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    const StageTitleFactors f = StageTitleFactorsAt(c.c, c.q3);
    // The tolerance takes up the rounding of the products with 0.02.
    EXPECT_NEAR(f.veil, c.f.veil, 1e-5f) << c.c;
    EXPECT_NEAR(f.title, c.f.title, 1e-5f) << c.c;
    EXPECT_NEAR(f.tower, c.f.tower, 1e-5f) << c.c;
    EXPECT_NEAR(f.correct, c.f.correct, 1e-5f) << c.c;
    EXPECT_NEAR(f.reverse, c.f.reverse, 1e-5f) << c.c;
  }
}

// Between 200 and 250 the counter waits for a loader.
TEST(StageTitle, CounterWaitsForTheLoaders) {
  const struct {
    int c;
    bool own, stg, adv, moves;
  } cases[] = {
      {199, true, false, false, true}, {200, true, false, false, false}, {250, true, false, false, false},
      {251, true, false, false, true}, {220, true, true, false, true},   {220, true, false, true, true},
      {10, false, true, true, false},
  };
  for (const auto& c : cases) {
    // The row at 10 has both loaders done but is not on its own screen, so nothing moves.
    EXPECT_EQ(StageTitleCounterMoves(c.c, c.own, c.stg, c.adv), c.moves) << c.c;
  }
}

TEST(StageTitle, WidePicturesByStage) {
  for (int stage = 1; stage <= 6; ++stage) {
    // Widths alone are compared, not where a span starts.
    EXPECT_FLOAT_EQ(TowerSpan(stage).x1 - TowerSpan(stage).x0, stage == 4 ? 512.0f : 256.0f) << stage;
    const bool wide = stage == 2 || stage == 3 || stage == 5;
    EXPECT_FLOAT_EQ(CorrectSpan(stage).x1 - CorrectSpan(stage).x0, wide ? 512.0f : 256.0f) << stage;
  }
}

}  // namespace
