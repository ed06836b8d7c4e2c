#include "player/pss_circle_siora.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/pss_siora.h"
#include "player/sub_shot_test_fixture.h"

namespace {

class SioraCircleTest : public SubShotFixture {
 protected:
  void SetUp() override {
    SubShotFixture::SetUp();
    PlaceHeroine(1, 200.0f, 240.0f);
    below_ = g_PlayerDate.sioraCircles[0];
    above_ = g_PlayerDate.sioraCircles[1];
  }
  void Engage() {
    EXPECT_EQ(SetSubShotState(below_, 1), 1);
    EXPECT_EQ(SetSubShotState(above_, 1), 1);
  }
  void Release() {
    SetSubShotState(below_, 3);
    SetSubShotState(above_, 3);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) g_PSSCircleSioraList->UpdateAll();
  }
  static std::vector<PSSCircleSiora*> Children() {
    std::vector<PSSCircleSiora*> out;
    for (TaskIter it(g_PSSCircleSioraList); it.HasNext();) {
      auto* c = static_cast<PSSCircleSiora*>(it.Next());
      if (c->childIndex != 0) out.push_back(c);
    }
    return out;
  }
  // The first child made: the one of the circle below her.
  PSSCircleSiora& FirstChild() const { return *static_cast<PSSCircleSiora*>(above_->next); }
  PSSCircleSiora* below_ = nullptr;
  PSSCircleSiora* above_ = nullptr;
};

TEST_F(SioraCircleTest, TheStageStartMakesTwoIdleCirclesBelowAndAboveHer) {
  ASSERT_NE(below_, nullptr);
  ASSERT_NE(above_, nullptr);
  EXPECT_EQ(below_->side, 1);
  EXPECT_EQ(above_->side, 0);
  EXPECT_EQ(below_->state, 0);
  EXPECT_EQ(below_->CentreY(), 315.0f);
  EXPECT_EQ(above_->CentreY(), 165.0f);
  EXPECT_EQ(below_->spinStep, -100.0f);
  EXPECT_EQ(above_->spinStep, 100.0f);
  EXPECT_EQ(below_->power, 120.0f);
  Frames(100);
  EXPECT_EQ(below_->state, 0);  // idle circles wait
  EXPECT_EQ(g_PSSCircleSioraList->Count(), 2);
}

TEST_F(SioraCircleTest, EngagedTheyGrowForFortyOneFramesThenGatherAChildEveryFortyOneUpToEight) {
  Engage();
  struct Step {
    int frame;
    int state;
    int children;  // per circle
  };
  const Step steps[] = {{40, 1, 0}, {41, 2, 0}, {81, 2, 0}, {82, 2, 1}, {122, 2, 1}, {123, 2, 2},
                        {369, 2, 8}, {500, 2, 8}};
  int frame = 0;
  for (const Step& s : steps) {
    Frames(s.frame - frame);
    frame = s.frame;
    EXPECT_EQ(below_->state, s.state) << frame;
    EXPECT_EQ(below_->childCount, s.children) << frame;
    EXPECT_EQ(above_->childCount, s.children) << frame;
    EXPECT_EQ(g_PSSCircleSioraList->Count(), 2 + 2 * s.children) << frame;
  }
  // The first child of each side: its number, its side's orbit direction
  // and a share of the first value.
  const std::vector<PSSCircleSiora*> children = Children();
  ASSERT_EQ(children.size(), 16u);
  EXPECT_EQ(children[0]->side, 1);
  EXPECT_EQ(children[0]->childIndex, 1);
  EXPECT_EQ(children[0]->orbitStep, 11.0f);
  EXPECT_EQ(children[1]->side, 0);
  EXPECT_EQ(children[1]->orbitStep, -11.0f);
  EXPECT_EQ(children[15]->childIndex, 8);
  EXPECT_EQ(children[15]->power, 960.0f);
  // The main circle sits on the heroine's row and follows her.
  g_PlayerDate.position[0] = 260.0f;
  Frames(1);
  EXPECT_EQ(below_->x, 260.0f);
  EXPECT_EQ(below_->y, 315.0f);
  EXPECT_NEAR(below_->orbitRadius, 0.8 * 41.0, 1e-4);
}

TEST_F(SioraCircleTest, ReleasedEachCircleSendsOneRibbonWorthItsChildrenAndFades) {
  Engage();
  Frames(164);  // three children each
  ASSERT_EQ(below_->childCount, 3);
  Release();
  Frames(1);
  ASSERT_EQ(g_PSSSioraList->Count(), 2);
  auto* first = static_cast<PSSSiora*>(g_PSSSioraList->First());
  auto* second = static_cast<PSSSiora*>(first->next);
  // 120 / 3 x 3 + 120, from each circle's place, with its side.
  EXPECT_EQ(first->damage, 240.0f);
  EXPECT_EQ(first->side, 1);
  EXPECT_EQ(first->startPoint.x, 200.0f);
  EXPECT_EQ(first->startPoint.y, 315.0f);
  EXPECT_EQ(second->side, 0);
  EXPECT_EQ(second->startPoint.y, 165.0f);
  // One draw a release; the later voice request stands.
  NextRandom();
  const std::uint32_t r = NextRandom();
  EXPECT_TRUE(RandomInStep());
  EXPECT_EQ(g_SoundRequest[1], 2);
  EXPECT_EQ(g_VoiceRequestClip[0], 3 + static_cast<int>(r % 3u));
  // The children turn fast, then fade; the main circles fade at once.
  for (PSSCircleSiora* c : Children()) {
    EXPECT_EQ(c->state, 5);
    EXPECT_EQ(c->orbitStep, c->side == 1 ? 100.0f : -100.0f);
  }
  EXPECT_EQ(below_->state, 5);
  EXPECT_EQ(below_->childCount, 0);
  EXPECT_EQ(below_->spinStep, -200.0f);
  EXPECT_EQ(SetSubShotState(below_, 1), 0);  // no new engagement while fading
  // The newest children had only begun to show: they are gone first.
  Frames(1);
  EXPECT_EQ(Children().size(), 4u);
  Frames(23);
  EXPECT_EQ(below_->state, 5);
  Frames(1);  // 25 fading updates after the release's own
  EXPECT_EQ(below_->state, 0);
  EXPECT_EQ(below_->spinStep, -100.0f);
  EXPECT_EQ(Children().size(), 4u);
  Frames(1);
  EXPECT_EQ(Children().size(), 0u);
}

TEST_F(SioraCircleTest, ReleasedWithoutAChildItSendsNothingAndFadesAtOnce) {
  Engage();
  Frames(60);
  Release();
  Frames(1);
  EXPECT_EQ(g_PSSSioraList->Count(), 0);
  EXPECT_EQ(g_SoundRequest[1], 0);
  EXPECT_TRUE(RandomInStep());
  EXPECT_EQ(below_->state, 5);
  EXPECT_NEAR(below_->glow.alpha, 41.0 * 0.025 - 0.04, 1e-5);
}

TEST_F(SioraCircleTest, AChildWithoutASlotIsLeftOutButCountedAndTheRibbonStillGoes) {
  // Room for the two main circles and one child.
  g_PSSCircleSioraList->Clear();
  delete g_PSSCircleSioraList;
  g_PSSCircleSioraList = new TaskList(static_cast<int>(sizeof(PSSCircleSiora)), 3);
  MakeSioraCircles(g_PlayerDate);
  below_ = g_PlayerDate.sioraCircles[0];
  above_ = g_PlayerDate.sioraCircles[1];
  Engage();
  Frames(123);
  EXPECT_EQ(below_->childCount, 2);
  EXPECT_EQ(above_->childCount, 2);
  EXPECT_EQ(g_PSSCircleSioraList->Count(), 3);
  // Let go, each circle sends a ribbon worth all it counted, though the
  // circle above has no child to send off, and both fade.
  Release();
  Frames(1);
  ASSERT_EQ(g_PSSSioraList->Count(), 2);
  for (TaskIter it(g_PSSSioraList); it.HasNext();) {
    EXPECT_EQ(static_cast<PSSSiora*>(it.Next())->damage, 200.0f);
  }
  NextRandom();
  NextRandom();
  EXPECT_TRUE(RandomInStep());
  EXPECT_EQ(below_->state, 5);
  EXPECT_EQ(above_->state, 5);
  Frames(30);
  EXPECT_EQ(below_->state, 0);
  EXPECT_EQ(above_->state, 0);
}

TEST_F(SioraCircleTest, AChildsOrbitReachingExactly3600ReadsTheTablesFirstEntry) {
  Engage();
  Frames(82);
  PSSCircleSiora& child = FirstChild();
  child.orbitAngle = 3589.0f;
  child.Update();
  const float r = child.orbitRadius;
  EXPECT_EQ(child.orbitAngle, 3600.0f);
  EXPECT_FLOAT_EQ(child.x, 200.0f + r);
  EXPECT_FLOAT_EQ(child.y, 315.0f + r);
  // On round the turn it goes: above 3600 loses a whole turn.
  child.Update();
  EXPECT_EQ(child.orbitAngle, 11.0f);
}

TEST_F(SioraCircleTest, AnOrbitLandingOnAQuarterTurnMovesOnByOne) {
  Engage();
  Frames(82);
  PSSCircleSiora& child = FirstChild();
  child.orbitAngle = 889.0f;
  child.Update();
  EXPECT_EQ(child.orbitAngle, 901.0f);
}

}  // namespace
