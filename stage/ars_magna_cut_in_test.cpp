#include "stage/ars_magna_cut_in.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/ars_magna_black.h"
#include "player/ars_magna_control.h"
#include "player/ars_magna_dspiral.h"
#include "stage/field_effects_fixture.h"
#include "stage/magic_back_ground.h"

namespace {

using Show = CutInFrame::Show;

class CutInTest : public FieldEffectsTest {
 protected:
  void SetUp() override {
    FieldEffectsTest::SetUp();
    CreateHeroinePool(&g_ArsMagnaBlackList);
    CreateHeroinePool(&g_ArsMagnaMiniBlackList);
    ResetArsMagnaCutIn();
    std::fill(std::begin(g_VoiceRequestClip), std::end(g_VoiceRequestClip), 0);
    g_ArsMagnaRequest = 0;
    g_PowerUpBonusGiven = 0;
    g_QualityLevel = 0;
    g_Paused = 0;
  }
  void TearDown() override {
    g_ArsMagnaRequest = 0;
    g_PowerUpBonusGiven = 0;
    g_Paused = 0;
    ResetArsMagnaCutIn();
    FieldEffectsTest::TearDown();
  }
  static void Release(int heroine, int variant, int duration) {
    SelectedHeroine() = heroine;
    SelectedArsMagnaVariant() = variant;
    g_PlayerDate.arsMagnaDuration = duration;
    g_PlayerDate.attack = 40.0f;
    g_ArsMagnaRequest = 1;
  }
};

// The cut-in's 64 drawn frames: the heroine's voice (clip 6 + r mod 3 from
// g_Random) and the special's time at once; 32 slide frames from 1,024 px
// out to 32 px out, the strips darkening to alpha 247; 32 fade frames
// from white down to 7 in each channel, the strips with them; the
// special's objects and sound at the end of the last fade frame.
TEST_F(CutInTest, TheCutInSlidesFadesAndMakesTheSpecialOnItsSixtyFourthFrame) {
  Release(3, 1, 900);
  g_ShakeFrames = 9;
  const std::uint32_t r = NextAfter(5678, 0);
  std::vector<CutInFrame> frames;
  for (int f = 1; f <= 64; ++f) {
    frames.push_back(StepArsMagnaCutIn());
    if (f < 64) {
      EXPECT_TRUE(g_ArsMagnaDSpiralList->Empty());
      EXPECT_EQ(g_SoundRequest[12], 0);
    }
  }
  EXPECT_EQ(g_ArsMagnaTimer, 900);  // the control counts it down, not the cut-in
  EXPECT_EQ(g_ShakeFrames, 0);
  EXPECT_EQ(g_SoundRequest[kHeroineVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[0], 6 + static_cast<int>(r % 3));
  EXPECT_EQ(frames[0].show, Show::Slide);
  EXPECT_EQ(frames[0].slide, 32);
  EXPECT_EQ(frames[0].stripColour, 0x00000000u);
  EXPECT_EQ(CutInPanelAt(0, 32.0f * 32).left, 20.0f - 1024.0f);
  EXPECT_EQ(frames[31].slide, 1);
  EXPECT_EQ(frames[31].stripColour, 0xF7000000u);
  EXPECT_EQ(frames[32].show, Show::Fade);
  EXPECT_EQ(frames[32].colour, 0xFFFFFFFFu);
  EXPECT_EQ(frames[32].stripColour, 0xFF000000u);
  EXPECT_EQ(frames[33].colour, 0xF7F7F7F7u);
  EXPECT_EQ(frames[63].colour, 0x07070707u);
  EXPECT_EQ(frames[63].stripColour, 0x07000000u);
  // The third heroine's spiral, the special's sound, her tiles of kind 1.
  EXPECT_EQ(g_ArsMagnaDSpiralList->Count(), 1);
  EXPECT_EQ(g_SoundRequest[12], 1);
  EXPECT_EQ(g_ArsMagnaRequest, 0);
  ASSERT_EQ(g_MagicBackGroundList->Count(), 100);
  const auto* tile = static_cast<const MagicBackGround*>(g_MagicBackGroundList->First());
  EXPECT_EQ(tile->kind, 1);
  EXPECT_EQ(tile->speed, 1.0f);
  EXPECT_EQ(StepArsMagnaCutIn().show, Show::Nothing);
}

// The panels' final places around the centre, and their outer edges
// pushed out by the offset.
TEST_F(CutInTest, PanelsStandAroundTheCentreAndSlideOutwards) {
  struct Case {
    int k;
    float offset;
    CutInPanel panel;
  };
  for (const Case& c : {Case{0, 0, {20, -60, 320, 240}}, Case{1, 0, {320, -60, 620, 240}},
                        Case{2, 0, {20, 240, 320, 540}}, Case{3, 0, {320, 240, 620, 540}},
                        Case{0, 32, {-12, -92, 320, 240}}, Case{1, 32, {320, -92, 652, 240}},
                        Case{2, 32, {-12, 240, 320, 572}}, Case{3, 32, {320, 240, 652, 572}}}) {
    const CutInPanel p = CutInPanelAt(c.k, c.offset);
    EXPECT_EQ(p.left, c.panel.left);
    EXPECT_EQ(p.top, c.panel.top);
    EXPECT_EQ(p.right, c.panel.right);
    EXPECT_EQ(p.bottom, c.panel.bottom);
  }
}

// What each special makes at the end of the fade, and whether the release
// stays asked for: the sphere at the centre; nothing for the second
// heroine (her control makes it); the spiral with tiles of kind 2 for the
// third heroine's second special, none at quality 2 and above.
TEST_F(CutInTest, EachSpecialIsMadeAtTheEndOfTheFade) {
  struct Case {
    int heroine, variant, quality;
    int spheres, spirals, tiles, tileKind, request, sound;
  };
  for (const Case& c : {Case{1, 1, 0, 1, 0, 0, 0, 0, 1}, Case{1, 0, 0, 0, 0, 0, 0, 1, 1},
                        Case{2, 1, 0, 0, 0, 0, 0, 0, 0}, Case{2, 0, 0, 0, 0, 0, 0, 0, 0},
                        Case{3, 0, 1, 0, 1, 100, 2, 0, 1}, Case{3, 0, 2, 0, 1, 0, 0, 0, 1},
                        Case{3, 1, 3, 0, 1, 0, 0, 0, 1}}) {
    SCOPED_TRACE(c.heroine * 100 + c.variant * 10 + c.quality);
    for (TaskList* l : {g_ArsMagnaBlackList, g_ArsMagnaDSpiralList, g_MagicBackGroundList}) l->Clear();
    g_SoundRequest[12] = 0;
    g_ArsMagnaTimer = 0;
    ResetArsMagnaCutIn();
    g_QualityLevel = c.quality;
    Release(c.heroine, c.variant, 900);
    for (int f = 1; f <= 64; ++f) StepArsMagnaCutIn();
    EXPECT_EQ(g_ArsMagnaBlackList->Count(), c.spheres);
    if (c.spheres != 0) {
      const auto* sphere = static_cast<const ArsMagnaBlack*>(g_ArsMagnaBlackList->First());
      EXPECT_EQ(sphere->x, 319.5f);
      EXPECT_EQ(sphere->y, 239.5f);
      EXPECT_EQ(sphere->attack, 40.0f);
    }
    EXPECT_EQ(g_ArsMagnaDSpiralList->Count(), c.spirals);
    EXPECT_EQ(g_MagicBackGroundList->Count(), c.tiles);
    if (c.tiles != 0) {
      const auto* first = static_cast<const MagicBackGround*>(g_MagicBackGroundList->First());
      const auto* last = static_cast<const MagicBackGround*>(g_MagicBackGroundList->ActiveSentinel()->previous);
      EXPECT_EQ(first->kind, c.tileKind);
      EXPECT_EQ(first->x, -576.0f);
      EXPECT_EQ(first->y, 576.0f);
      EXPECT_EQ(first->speed, 4.0f);
      EXPECT_EQ(last->x, 128.0f * 9 + 64.0f);
      EXPECT_EQ(last->y, 576.0f - 128.0f * 4);
      EXPECT_EQ(last->directionX, -1);
      EXPECT_EQ(last->speed, 2.0f);
    }
    EXPECT_EQ(g_ArsMagnaRequest, c.request);
    EXPECT_EQ(g_SoundRequest[12], c.sound);
  }
  g_QualityLevel = 0;
}

// The first heroine's power-up: 51 frames of its band (picture f / 3),
// the screen shaking 51 - f frames; on its last frame the request ends,
// her tiles of kind 3 come and her cross-range values rise; the timer has
// gone down by 51 (the control's own countdown aside).
TEST_F(CutInTest, ThePowerUpPlaysFiftyOneFramesThenRaisesHerCrossRange) {
  Release(1, 0, 1200);
  g_PlayerDate.meleeReach = 90.0f;
  g_PlayerDate.meleeAngle = 30.0f;
  g_PlayerDate.meleeGaugeRate = 1.0f;
  for (int f = 1; f <= 64; ++f) StepArsMagnaCutIn();
  EXPECT_EQ(g_ArsMagnaRequest, 1);
  for (int f = 0; f <= 50; ++f) {
    const CutInFrame frame = StepArsMagnaCutIn();
    ASSERT_EQ(frame.show, Show::PowerUp);
    EXPECT_EQ(frame.picture, f / 3);
    EXPECT_EQ(g_ShakeFrames, 51 - f);
    EXPECT_EQ(g_ArsMagnaRequest, f == 50 ? 0 : 1);
    EXPECT_EQ(g_MagicBackGroundList->Count(), f == 50 ? 100 : 0);
  }
  EXPECT_EQ(g_ArsMagnaTimer, 1200 - 51);
  EXPECT_EQ(g_PlayerDate.meleeReach, 140.0f);
  EXPECT_EQ(g_PlayerDate.meleeAngle, 50.0f);
  EXPECT_EQ(g_PlayerDate.meleeGaugeRate, 4.0f);
  EXPECT_EQ(g_PowerUpBonusGiven, 1);
  EXPECT_EQ(static_cast<const MagicBackGround*>(g_MagicBackGroundList->First())->kind, 3);
  EXPECT_EQ(StepArsMagnaCutIn().show, Show::Nothing);
  EXPECT_EQ(g_ArsMagnaTimer, 1200 - 51);
}

// A pause freezes every counter while the panels stay drawn (also on the
// power-up's last frame: the bonus is given once); a downed heroine's
// release lapses without a cut-in; a release while a special runs does not
// restart it; once the timer is 0 the counters are reset.
TEST_F(CutInTest, PausesDownedReleasesAndTheEnd) {
  Release(1, 0, 1200);
  g_PlayerDate.meleeReach = 90.0f;
  StepArsMagnaCutIn();
  g_Paused = 1;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StepArsMagnaCutIn().slide, 31);
  g_Paused = 0;
  for (int f = 2; f <= 64 + 50; ++f) StepArsMagnaCutIn();
  EXPECT_EQ(g_CutInFrame, 50);
  g_Paused = 1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StepArsMagnaCutIn().show, Show::PowerUp);
  EXPECT_EQ(g_PlayerDate.meleeReach, 90.0f);
  g_Paused = 0;
  StepArsMagnaCutIn();
  EXPECT_EQ(g_PlayerDate.meleeReach, 140.0f);
  const int timer = g_ArsMagnaTimer;
  // Asked again while it runs: nothing restarts.
  g_ArsMagnaRequest = 1;
  EXPECT_EQ(StepArsMagnaCutIn().show, Show::Nothing);
  EXPECT_EQ(g_ArsMagnaTimer, timer);
  // Its time over: the counters go back.
  g_ArsMagnaRequest = 0;
  g_ArsMagnaTimer = 0;
  EXPECT_EQ(StepArsMagnaCutIn().show, Show::Nothing);
  EXPECT_EQ(g_CutInSlide, 32);
  EXPECT_EQ(g_CutInFade, 32);
  EXPECT_EQ(g_CutInFrame, 0);
  EXPECT_EQ(g_CutInColour, 0xFFFFFFFFu);
  // Downed: the release lapses.
  g_PlayerDate.life = 0.0f;
  Release(2, 1, 400);
  EXPECT_EQ(StepArsMagnaCutIn().show, Show::Nothing);
  EXPECT_EQ(g_ArsMagnaRequest, 0);
  EXPECT_EQ(g_ArsMagnaTimer, 0);
}

}  // namespace
