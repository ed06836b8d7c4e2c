// Golden frames of the stage-6 battle, its layers drawn in the field's
// order with the generated pack's pictures: form 0 waiting in the scenery
// the first change brings; the boss charging with its afterimages beside a
// half-transparent companion; the final boss raising spears out of their
// circles among feathers and a black hole; a spear on the frame it comes
// all the way out and after; form 2's window, the scenery seen through its
// silhouette while it fades; and the final form changing shape over the
// far scenery the change after the battle brings.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/sixth_boss.h"
#include "core/globals.h"
#include "enemy/black_hole.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/feather.h"
#include "enemy/lance.h"
#include "stage/background_tiles.h"
#include "stage/stage_timeline.h"
#include "stage/field_screen_test_fixture.h"

namespace {

class SixthBossDrawTest : public FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    if (HasFatalFailure()) return;
    LoadStage(6, 1, 1);
    g_GameState = GameState::BossBattle;
    g_Difficulty = 3;
    g_QualityLevel = 0;
    g_TimeStep = 1;
    g_SoundEffectsOff = 1;
    g_VoiceOff = 1;
    g_PlayerAlive = 0;
    g_PlayerDate.position[1] = 240.0f;
    // The battle's scenery: the far layer and the two middle tiles the
    // change of scenery brings.
    for (int i = 0; i < 4; ++i) {
      const float xs[4] = {256.0f, 640.0f, 920.0f, 1304.0f};
      MakeFarBackGround(xs[i], 256.0f, 0.0f, 0.0f, 2 + i % 2, 0);
    }
    for (int i = 0; i < 2; ++i) {
      MakeMiddleBackGround(384.0f * static_cast<float>(i) + 240.0f, 240.0f, 0.0f, 0.0f, i + 17, 0, 0.5f, 0.005f);
    }
    for (Enemy& r : records_) {
      r = boss_test::BossRecord();
      r.charge[3] = 1;
    }
  }
  SixthBoss* Make(int form, float x, float y, int slot) {
    Enemy& r = records_[static_cast<std::size_t>(slot)];
    r.startX = x;
    r.startY = y;
    SixthBoss* b = NewSixthBoss(r, form);
    b->UpdatePlacement();
    return b;
  }
  // Puts the boss into action a and shifts its trail as if it came from the
  // right along a slope.
  static void Charging(SixthBoss& b, int a) {
    b.action = a;
    b.chargePending = 1;
    b.facingLeft = 1;
    for (std::size_t i = 0; i < b.trailQuads.size(); ++i) {
      QuadCorners q = b.spriteCorners;
      for (Point2f& p : q.corner) {
        p.x += 18.0f * static_cast<float>(i + 1);
        p.y -= 4.0f * static_cast<float>(i + 1);
      }
      b.trailQuads[i] = q;
    }
  }
  // A played frame: the poses' step, then the battle's layers in the
  // field's order, without the HUD.
  void Frame() {
    StepSixthBossPoses();
    plat::GraphicsDevice* d = context_.Get();
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    d->Clear(0xFF000000u);
    SetDefaultRenderStates(d);
    g_FarBackGroundList->DrawAll(context_, resources_);
    g_MiddleBackGroundList->DrawAll(context_, resources_);
    g_BlackHoleList->DrawAll(context_, resources_);
    DrawSixthBossPass(g_SixthBossList, context_, resources_);
    DrawLanceTrailPass(g_LanceList, context_, resources_);
    g_FeatherList->DrawAll(context_, resources_);
    d->EndScene();
  }
  // A spear of size 1 out of a circle at (x, y), flying straight on at
  // `heading` degrees.
  static Lance* Spear(float x, float y, float speed, float heading) {
    BulletSpec cells[2];
    cells[0].size = 1.0f;
    cells[0].speed = speed;
    cells[0].moveShape = {kShapeMeander, 2};  // straight on
    cells[0].moveTarget = kTargetAngle;
    cells[0].targetX = heading;
    return MakeLance(x, y, cells, 0.0f);
  }
  void ExpectBossGolden(const std::string& name) {
    plat::Image frame;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
    const plat::GoldenResult r = plat::CompareWithGolden(frontend_test::HalfSize(frame),
                                                         plat::SourcePath("boss/testdata/" + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }
  Enemy records_[3];
};

TEST_F(SixthBossDrawTest, FormZeroWaitsInTheBattlesScenery) {
  SixthBoss* b = Make(0, 420.0f, 220.0f, 0);
  b->facingLeft = 1;
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(b->pose, SixthBoss::kIdle);
  ExpectBossGolden("sixth_boss_form_zero");
}

TEST_F(SixthBossDrawTest, TheFinalFormChangesShapeOverTheSceneryTheChangeBrings) {
  SixthBoss* b = Make(3, 420.0f, 220.0f, 0);
  b->facingLeft = 1;
  // The change after the battle: the white flash hides the scenery being
  // replaced by the far layer's four tiles; as it clears, the boss goes on.
  g_StageExitPhase = 2;
  int frames = 0;
  while (g_ScenerySubState != 2 && frames < 400) {
    StepShownSceneryFlash();  // for the frame shown before
    UpdateSceneryChange();
    ++frames;
  }
  ASSERT_EQ(g_ScenerySubState, 2);
  EXPECT_EQ(g_MiddleBackGroundList->Count(), 0);
  EXPECT_EQ(g_FarBackGroundList->Count(), 4);
  // Halfway through the change of shape.
  for (int f = 0; f < 76; ++f) {
    StepShownSceneryFlash();  // for the frame shown before
    UpdateSceneryChange();
    b->Move();
    b->Update();
    Frame();
  }
  EXPECT_EQ(b->pose, SixthBoss::kTransform);
  ExpectBossGolden("final_boss_transforming");
  // The change ends once the final form stands.
  while (g_StageExitPhase != 0 && frames < 800) {
    StepShownSceneryFlash();  // for the frame shown before
    UpdateSceneryChange();
    b->Move();
    b->Update();
    Frame();
    ++frames;
  }
  EXPECT_EQ(g_StageExitPhase, 0);
  EXPECT_EQ(b->pose, SixthBoss::kFinalIdle);
}

TEST_F(SixthBossDrawTest, TheBossChargesBesideItsCompanion) {
  SixthBoss* b = Make(1, 420.0f, 220.0f, 0);
  Make(10, 180.0f, 320.0f, 1);
  Charging(*b, 3);
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(b->pose, SixthBoss::kCharge);
  EXPECT_EQ(b->chargeAnimFrame, 3);
  ExpectBossGolden("sixth_boss_charge_and_companion");
}

TEST_F(SixthBossDrawTest, TheFinalBossRaisesSpearsAmongFeathersAndAHole) {
  SixthBoss* b = Make(3, 520.0f, 300.0f, 0);
  b->pose = SixthBoss::kLanceHold;
  b->facingLeft = 1;
  Lance* out = Spear(200.0f, 230.0f, 3.0f, 0.0f);
  Lance* opening = Spear(420.0f, 110.0f, 3.0f, 90.0f);
  ASSERT_NE(out, nullptr);
  ASSERT_NE(opening, nullptr);
  auto* hole = ::new (BlackHole::PoolTake()) BlackHole(160.0f, 390.0f, 1.0f, 300);
  g_EnemyRandom.Seed(5);
  for (int i = 0; i < 10; ++i) {
    MakeFeather(260.0f + 36.0f * static_cast<float>(i), 300.0f + 17.0f * static_cast<float>(i % 3), 3.0f, 0.2f);
  }
  // The first spear is half out of its circle, the second's circle still
  // opening; the feathers have swung a while.
  for (int f = 0; f < 140; ++f) {
    out->Update();
    out->MoveLance();
    out->DrawTrail(context_, resources_);
    if (f >= 80) {
      opening->Update();
      opening->MoveLance();
    }
    hole->Update();
    for (Task* t = g_FeatherList->First(); t != g_FeatherList->ActiveSentinel(); t = t->next) static_cast<Feather*>(t)->Update();
  }
  EXPECT_EQ(out->lanceState, Lance::kEmerging);
  EXPECT_EQ(out->ColumnsOut(), 10);
  EXPECT_EQ(opening->portalState, Lance::kOpening);
  EXPECT_EQ(hole->holeState, BlackHole::kActive);
  EXPECT_EQ(g_FeatherList->Count(), 9);  // one has swung off the bottom
  Frame();
  ExpectBossGolden("final_boss_spears_feathers_hole");
}

// The frame whose step brings a spear all the way out of its circle still
// shows the strip, its columns 0 to 20 (the strip ends a column short of the
// picture's end); the frames after it show the whole spear, a paused one
// too (a pause holds the step, and the spear is out).
TEST_F(SixthBossDrawTest, ASpearShowsItsStripOnTheFrameItComesOut) {
  Lance* l = Spear(300.0f, 250.0f, 6.0f, 0.0f);
  ASSERT_NE(l, nullptr);
  // The list's update, the move after it and the looks' step, as stage 6
  // runs them.
  auto step = [l] {
    l->Update();
    l->MoveLance();
    StepLanceEmergences();
  };
  for (int f = 0; f < 400 && l->lanceState == Lance::kEmerging; ++f) step();
  ASSERT_EQ(l->lanceState, Lance::kOut);
  EXPECT_EQ(l->ColumnsOut(), 21);
  EXPECT_EQ(l->portalState, Lance::kClosing);
  Frame();
  ExpectBossGolden("lance_coming_out");
  plat::Image strip;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(strip));
  g_Paused = 1;
  Frame();
  plat::Image whole;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(whole));
  ExpectBossGolden("lance_out_paused");
  EXPECT_TRUE(strip.rgba != whole.rgba) << "the strip shows as the whole spear";
  g_Paused = 0;
  step();
  Frame();
  EXPECT_EQ(l->shownState, Lance::kOut);
  ExpectBossGolden("lance_out");
}

TEST_F(SixthBossDrawTest, FormTwosWindowShowsTheSceneryInItsSilhouette) {
  SixthBoss* b = Make(2, 400.0f, 240.0f, 0);
  b->pose = SixthBoss::kWait;
  b->facingLeft = 1;
  b->windowZoomIn = 1;
  b->windowZoom = 10.0f;
  b->windowDraw = 1;
  b->definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_NEAR(b->windowZoom, 7.0f, 1e-3);
  // 0.025 of 255 comes to 6 of the stored alpha a frame.
  EXPECT_EQ(static_cast<std::uint32_t>(b->definition->colour) >> 24, 75u);
  ExpectBossGolden("sixth_boss_window_opening");
  // It closes again: back to 10, the effect ends and the sprite returns.
  b->windowZoomIn = 0;
  int frames = 0;
  while (b->windowDraw == 1 && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  // 0.0125 of 255 comes to 3 a frame back up.
  EXPECT_EQ(static_cast<std::uint32_t>(b->definition->colour) >> 24, 165u);
}

// Each frame shows the picture chosen before its pose steps on: the change
// of shape turns its pictures every eighth frame from the ninth and hands
// over to the final form's first on frame 153; a charge starting shows the
// pose it started from on that frame, the charge pose from the next.
TEST_F(SixthBossDrawTest, EachPictureShowsOnTheFrameItIsChosen) {
  SixthBoss* b = Make(3, 420.0f, 220.0f, 0);
  b->pose = SixthBoss::kTransform;
  b->animCounter = 0;
  static constexpr int kChange[19] = {0, 1, 2, 3, 4, 3, 2, 3, 4, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int> wrong;
  for (int f = 1; f <= 160; ++f) {
    StepSixthBossPoses();
    plat::Texture* want = f <= 152 ? g_FinalBossChangeTextures[kChange[(f - 1) / 8]]
                                   : g_FinalBossNormalTextures[(f - 153) / 8];
    if (b->ShownPicture() != want) wrong.push_back(f);
  }
  EXPECT_EQ(wrong, std::vector<int>{});
  EXPECT_EQ(b->pose, SixthBoss::kFinalIdle);

  SixthBoss* c = Make(0, 200.0f, 220.0f, 1);
  c->animCounter = 5;
  c->chargePending = 1;
  StepSixthBossPoses();
  EXPECT_EQ(c->pose, SixthBoss::kCharge);
  EXPECT_EQ(c->ShownPicture(), g_Boss6NormalTextures[0]);
  StepSixthBossPoses();
  EXPECT_EQ(c->ShownPicture(), g_Boss6ChargeTextures[0]);
}

// The frame form 2's window shuts still shows it; the next shows the boss.
TEST_F(SixthBossDrawTest, TheWindowsLastFrameStillShowsIt) {
  SixthBoss* b = Make(2, 400.0f, 240.0f, 0);
  b->windowZoomIn = 0;
  b->windowZoom = 9.75f;
  b->windowDraw = 1;
  b->definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  std::vector<int> shown;
  for (int f = 0; f < 5; ++f) {
    StepSixthBossPoses();
    shown.push_back(b->shownWindow);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_EQ(b->windowDraw, 0);
}

}  // namespace
