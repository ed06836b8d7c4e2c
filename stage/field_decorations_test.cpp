// Debris, staff-roll letters and the special's background tiles.
#include <gtest/gtest.h>

#include "core/random.h"
#include "world/debris.h"
#include "stage/ending_letter.h"
#include "stage/field_test_fixture.h"
#include "stage/magic_back_ground.h"

namespace {

using FieldDecorationsTest = FieldTest;

// The oldest object of a list (the caller knows the list is not empty).
template <class T>
T* First(TaskList* list) {
  // The cast is unchecked, so T must be the type that the list holds.
  return static_cast<T*>(list->First());
}

int UpdatesUntilGone(TaskList* list) {
  int n = 0;
  // The limit ends the loop for an object that never leaves; the result of 5000 then fails the
  // caller's comparison.
  while (!list->Empty() && n < 5000) {
    UpdateList(list);
    ++n;
  }
  return n;
}

TEST_F(FieldDecorationsTest, DebrisDrawsItsLooksInOrderFromTheGeneralGenerator) {
  g_Random.Seed(1234);
  // A second generator with the same seed replays the numbers MakeDebris drew. Each check that
  // calls Next() uses up one, so these checks must stay in the order of the draws.
  Random expected;
  expected.Seed(1234);
  MakeDebris(100.0f, -50.0f, 1);
  ASSERT_EQ(g_DebrisList->Count(), 1);
  const Debris* d = First<Debris>(g_DebrisList);
  EXPECT_FLOAT_EQ(d->size, static_cast<float>(expected.Next() & 127u) + 19.2f);
  EXPECT_EQ(d->mirror, static_cast<int>(expected.Next() & 1u));
  EXPECT_FLOAT_EQ(d->angle, static_cast<float>(expected.Next() % 3599u));
  // The remainder runs from 0 to 199, giving speeds from 1.00 to 2.99, the two extremes used in
  // the next test.
  EXPECT_FLOAT_EQ(d->fallSpeed, static_cast<float>(expected.Next() % 200u) * 0.01f + 1.0f);
  EXPECT_EQ(d->layer, 1);
}

TEST_F(FieldDecorationsTest, DebrisFallsOutOfTheFieldButStandsAtFrameZero) {
  for (float speed : {1.0f, 2.99f}) {
    MakeDebris(100.0f, -50.0f, 0);
    First<Debris>(g_DebrisList)->fallSpeed = speed;
    g_StageFrame = 0;
    UpdateList(g_DebrisList);
    EXPECT_FLOAT_EQ(First<Debris>(g_DebrisList)->y, -50.0f);
    EXPECT_NE(First<Debris>(g_DebrisList)->points[0], 0.0f);  // corners built all the same
    g_StageFrame = 1;
    // Both counts fit a limit just past y = 550: from -50, 601 steps of 1 reach 551, and 201 steps
    // of 2.99 reach 550.99.
    EXPECT_EQ(UpdatesUntilGone(g_DebrisList), speed == 1.0f ? 601 : 201) << speed;
  }
}

TEST_F(FieldDecorationsTest, StaffRollLetterFadesInHoldsAndFadesOut) {
  MakeEndingLetter(600, 100.0f, 200.0f, nullptr, 0, 32.0f);
  EndingLetter* l = First<EndingLetter>(g_EndingLetterList);
  EXPECT_FLOAT_EQ(l->drawX, 100.0f);
  EXPECT_FLOAT_EQ(l->alpha, 0.0f);
  for (int i = 0; i < 60; ++i) UpdateList(g_EndingLetterList);
  EXPECT_NEAR(l->alpha, 1.0f, 1e-5f);
  for (int i = 60; i < 541; ++i) UpdateList(g_EndingLetterList);
  EXPECT_NEAR(l->alpha, 1.0f, 1e-5f);  // frame 541 is next: the fade starts there
  // Copied because the next update changes the letter in place.
  const float held = l->alpha;
  UpdateList(g_EndingLetterList);
  EXPECT_LT(l->alpha, held);
  // The letter is gone after this, so l must not be read again. 542 updates have run by now, which
  // leaves about 60 for the fade out.
  const int rest = UpdatesUntilGone(g_EndingLetterList);
  EXPECT_NEAR(542 + rest, 602, 2);
}

TEST_F(FieldDecorationsTest, SpecialBackgroundFadeFollowsTheSpecialsCountdown) {
  struct Case {
    int kind;
    float alpha;
    int timer;
    float after;
  };
  // Each row gives kind, alpha before, countdown and alpha after one update. Kind 1 moves by 0.01
  // and stops rising once past 0.5, so 0.495 becomes 0.505 and then holds. Kind 3 rises by 0.002,
  // falls by 0.004 and already holds at 0.3. The last row shows that alpha is not clamped: 0.002
  // ends at -0.002 with the tile still in the list.
  const Case cases[] = {
      {1, 0.495f, 101, 0.505f}, {1, 0.505f, 101, 0.505f}, {1, 0.3f, 60, 0.3f},  {1, 0.3f, 49, 0.29f},
      {2, 0.0f, 500, 0.01f},    {3, 0.3f, 200, 0.3f},     {3, 0.1f, 200, 0.102f}, {3, 0.1f, 49, 0.096f},
      {3, 0.002f, 10, -0.002f},
  };
  for (const Case& c : cases) {
    ClearList(g_MagicBackGroundList);
    MakeMagicBackGround(300.0f, 300.0f, c.kind, 3, -1, -1, 2.0f);
    MagicBackGround* t = First<MagicBackGround>(g_MagicBackGroundList);
    // Set after creation, because a new tile starts at alpha 0.
    t->alpha = c.alpha;
    g_ArsMagnaTimer = c.timer;
    UpdateList(g_MagicBackGroundList);
    EXPECT_NEAR(t->alpha, c.after, 1e-6f) << c.kind << " " << c.alpha << " " << c.timer;
  }
}

TEST_F(FieldDecorationsTest, SpecialBackgroundTileReentersAtTheBottomOfItsColumn) {
  g_ArsMagnaTimer = 75;  // neither fading in nor out
  MakeMagicBackGround(300.0f, -79.0f, 1, 3, -1, -1, 2.0f);
  UpdateList(g_MagicBackGroundList);
  ASSERT_EQ(g_MagicBackGroundList->Count(), 1);
  // Fetched only after the update, since the tile made above has been replaced. Its x of 300 is
  // not carried over: 448 is 64 + 3 * 128, the centre of column 3.
  MagicBackGround* t = First<MagicBackGround>(g_MagicBackGroundList);
  // Made at (448, 560) and moved once in the same walk.
  EXPECT_FLOAT_EQ(t->x, 446.0f);
  EXPECT_FLOAT_EQ(t->y, 558.0f);
  EXPECT_EQ(t->column, 3);
  EXPECT_FLOAT_EQ(t->alpha, 0.0f);

  // Paused: the tiles stand but keep fading.
  g_TimeStep = 0;
  g_ArsMagnaTimer = 300;
  UpdateList(g_MagicBackGroundList);
  EXPECT_FLOAT_EQ(t->y, 558.0f);
  EXPECT_FLOAT_EQ(t->alpha, 0.01f);
}

TEST_F(FieldDecorationsTest, SpecialBackgroundColoursByKind) {
  const struct {
    int kind;
    float r, g, b;
  } cases[] = {{1, 0.8f, 0.0f, 0.2f}, {2, 0.4f, 0.0f, 0.8f}, {3, 0.8f, 0.8f, 0.8f}, {4, 0.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    ClearList(g_MagicBackGroundList);
    MakeMagicBackGround(64.0f, 64.0f, c.kind, 0, 1, -1, 1.0f);
    const MagicBackGround* t = First<MagicBackGround>(g_MagicBackGroundList);
    EXPECT_FLOAT_EQ(t->red, c.r);
    EXPECT_FLOAT_EQ(t->green, c.g);
    EXPECT_FLOAT_EQ(t->blue, c.b);
    EXPECT_FLOAT_EQ(t->alpha, 0.0f);
    // The tile reaches 64 to each side of its centre, so x = 64 puts this corner at 128.
    EXPECT_FLOAT_EQ(t->corners.corner[2].x, 128.0f);
  }
}

}  // namespace
