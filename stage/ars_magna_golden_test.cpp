// Golden frames of the specials over the stage-1 field: the cut-in
// sliding and fading, the first heroine's power-up band, and each special
// at one moment of its run.
#include <gtest/gtest.h>

#include <new>

#include "player/ars_magna_black.h"
#include "player/ars_magna_control.h"
#include "player/ars_magna_dspiral.h"
#include "player/ars_magna_spilit.h"
#include "stage/ars_magna_cut_in.h"
#include "stage/field_screen_test_fixture.h"
#include "stage/stage_start.h"

namespace {

class ArsMagnaGoldenTest : public FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ResetArsMagnaCutIn();
    g_QualityLevel = 0;
  }
  void TearDown() override {
    ResetArsMagnaCutIn();
    g_ArsMagnaTimer = 0;
    g_ArsMagnaRequest = 0;
    g_PowerUpBonusGiven = 0;
    g_ShakeFrames = g_ShakeOffsetX = g_ShakeOffsetY = 0;
    FieldScreenTest::TearDown();
  }
  // Stage 1 with the heroine's pictures and pools for her special, she at
  // (160, 260).
  void Field(int heroine, int variant) {
    LoadStage(1, heroine, variant);
    g_Random.Seed(17);
    LayOutBackgrounds(1);
    PlaceHeroine(heroine, 160.0f, 260.0f);
    for (TaskList** list : {&g_ArsMagnaBlackList, &g_ArsMagnaMiniBlackList, &g_SpilitBulletList}) {
      if (*list == nullptr) CreateHeroinePool(list);
    }
    g_EnemyRandom.Seed(5);
  }
  // The special runs: the cut-in's counters past its panels.
  static void Running(int timer) {
    g_ArsMagnaTimer = timer;
    g_ArsMagnaRequest = 0;
    g_CutInSlide = 0;
    g_CutInFade = 0;
  }
};

// The cut-in three steps before its panels are in place (their trails
// further out, the strips nearly dark), then half faded.
TEST_F(ArsMagnaGoldenTest, TheCutInSlidesInAndFades) {
  Field(1, 1);
  g_PlayerDate.arsMagnaDuration = 500;
  g_ArsMagnaRequest = 1;
  for (int f = 0; f < 29; ++f) StepArsMagnaCutIn();
  UpdateArsMagnaCutIn();
  Frame();  // slide 3
  ExpectFieldGolden("special_cut_in_slide");
  for (int f = 0; f < 2 + 16; ++f) StepArsMagnaCutIn();
  UpdateArsMagnaCutIn();
  Frame();  // the 17th fade frame
  ExpectFieldGolden("special_cut_in_fade");
}

// The first heroine's power-up on its frame 30: band picture 11 across her
// height and the whole screen flashed with picture 13.
TEST_F(ArsMagnaGoldenTest, ThePowerUpBand) {
  Field(1, 0);
  Running(1000);
  g_ArsMagnaRequest = 1;
  g_CutInFrame = 30;
  UpdateArsMagnaCutIn();
  Frame();
  ExpectFieldGolden("special_power_up");
}

// The black sphere 60 updates in (its ring burst) with small spheres flying
// out and hovering.
TEST_F(ArsMagnaGoldenTest, TheBlackSphere) {
  Field(1, 1);
  Running(500);
  ::new (ArsMagnaBlack::PoolTake()) ArsMagnaBlack(319.5f, 239.5f, 40.0f);
  for (int f = 0; f < 60; ++f) UpdateArsMagna();
  Frame();
  ExpectFieldGolden("special_black_sphere");
}

// The meteor rain 45 frames in: meteors in flight with their rings, the
// first ones exploding.
TEST_F(ArsMagnaGoldenTest, TheMeteorRain) {
  Field(2, 1);
  g_ArsMagnaRequest = 1;
  UpdateArsMagna();
  Running(400);
  for (int f = 0; f < 45; ++f) {
    UpdateArsMagna();
    UpdateList(g_CircleEffectList);
  }
  g_ShakeFrames = 0;
  Frame();
  ExpectFieldGolden("special_meteor_rain");
}

// Four spirits: three circling her in their guard look, the fourth still
// spinning in with its trail.
TEST_F(ArsMagnaGoldenTest, TheSpirits) {
  Field(2, 0);
  for (std::int32_t type = 1; type <= 4; ++type) {
    ::new (ArsMagnaSpilit::PoolTake()) ArsMagnaSpilit(type, 40.0f);
  }
  for (Task* t = g_ArsMagnaSpilitList->First(); t != g_ArsMagnaSpilitList->ActiveSentinel(); t = t->next) {
    auto* s = static_cast<ArsMagnaSpilit*>(t);
    if (s->type == 4) continue;
    s->phase = 2;
    s->orbitRadius = 64.0f;
    s->orbitAngle = static_cast<float>(900 * s->type);
  }
  for (int f = 0; f < 40; ++f) g_ArsMagnaSpilitList->UpdateAll();
  // The draws raise the entering spirit's alphas, as each frame would.
  for (int f = 0; f < 39; ++f) {
    auto* entering = static_cast<ArsMagnaSpilit*>(g_ArsMagnaSpilitList->ActiveSentinel()->previous);
    entering->colour.alpha += 0.004166667f;
    entering->addColour.alpha += 0.0069444445f;
  }
  g_ShakeFrames = 0;
  Frame();
  ExpectFieldGolden("special_spirits");
}

// The third heroine's spiral holding around her over her tiles of kind 1.
TEST_F(ArsMagnaGoldenTest, TheSpiral) {
  Field(3, 1);
  Running(800);
  ::new (ArsMagnaDSpiral::PoolTake()) ArsMagnaDSpiral(40.0f);
  LayMagicTiles(1, 1.0f, 0.5f);
  for (int f = 0; f < 50; ++f) UpdateArsMagna();
  g_ShakeFrames = 0;
  Frame();
  ExpectFieldGolden("special_spiral");
}

}  // namespace
