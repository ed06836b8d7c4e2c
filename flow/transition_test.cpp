#include "flow/transition.h"

#include <gtest/gtest.h>

#include <memory>

#include "flow/game_state_machine.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "platform/test_files.h"
#include "flow/draw_dispatch.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "platform/golden_frame.h"
#include "platform/image.h"

namespace {

using plat::test::ScratchFolder;

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    g_BgmOff = 1;
    BuildTrigTables();
    t_ = std::make_unique<Transition>();
  }
  void TearDown() override { FreeTrigTables(); }

  void Begin(int from, int target, int cursor, int column, int loading) {
    g_GameState = static_cast<GameState>(from);
    SetTransition(*t_, from, target, cursor, column, loading);
    BeginTransition(t_.get());
  }
  int State() const { return static_cast<int>(g_GameState); }
  std::unique_ptr<Transition> t_;
  ScratchFolder scratch_;
};

TEST_F(TransitionTest, WithoutLoadingPageTurnsThenFadesAndChangesOnTheFiftiethFadeFrame) {
  g_QualityLevel = 0;
  Begin(17, 13, 2, 1, 0);
  EXPECT_EQ(State(), 29);
  EXPECT_EQ(t_->phase, kPhasePageTurn);
  // The page turns while the counter runs 0..80; the page sound on frame 0 only.
  for (int f = 0; f <= kPageTurnFrames; ++f) {
    ASSERT_EQ(t_->phase, kPhasePageTurn) << f;
    const TransitionFrame out = StepTransition(*t_);
    EXPECT_EQ(out.playPageSound, f == 0) << f;
  }
  EXPECT_EQ(t_->phase, kPhaseFade);
  EXPECT_EQ(t_->counter, 1);
  for (int f = 1; f < kFadeFrames; ++f) {
    EXPECT_FALSE(StepTransition(*t_).finished) << f;
    ASSERT_EQ(State(), 29) << f;
  }
  EXPECT_TRUE(StepTransition(*t_).finished);
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(g_MenuCursor, 2);
  EXPECT_EQ(g_MenuColumn, 1);
  EXPECT_NEAR(t_->fadeColour[3], 1.0f, 1e-4f);
}

TEST_F(TransitionTest, LoadingHoldsUntilTheFlagClears) {
  g_QualityLevel = 1;
  Begin(20, 9, 0, 1, 1);
  for (int f = 0; f <= kPageTurnFrames; ++f) StepTransition(*t_);
  EXPECT_EQ(t_->phase, kPhaseLoadingHold);
  // Black caption on the hold, fully opaque at first.
  EXPECT_EQ(t_->colour[0], 0.0f);
  EXPECT_EQ(t_->colour[3], 1.0f);
  for (int f = 0; f < 500; ++f) {
    StepTransition(*t_);
    ASSERT_EQ(t_->phase, kPhaseLoadingHold) << f;
    ASSERT_GE(t_->colour[3], -0.05f);
    ASSERT_LE(t_->colour[3], 1.0f);
  }
  t_->loading = 0;
  StepTransition(*t_);
  EXPECT_EQ(t_->phase, kPhaseFade);
  EXPECT_EQ(t_->counter, 1);
  EXPECT_EQ(t_->colour[0], 1.0f);
  for (int f = 1; f < kFadeFrames; ++f) StepTransition(*t_);
  EXPECT_EQ(State(), 29);
  StepTransition(*t_);
  EXPECT_EQ(State(), 9);
}

TEST_F(TransitionTest, QualityThreeStartsInTheHoldWithoutMesh) {
  g_QualityLevel = 3;
  t_->meshX[500] = 123.0f;
  Begin(19, 7, 0, 1, 1);
  EXPECT_EQ(t_->phase, kPhaseHoldQuality3);
  EXPECT_EQ(t_->meshX[500], 123.0f);  // no mesh is built
  EXPECT_EQ(t_->colour[0], 1.0f);     // white caption
  for (int f = 0; f < 200; ++f) {
    EXPECT_FALSE(StepTransition(*t_).playPageSound);
    ASSERT_EQ(t_->phase, kPhaseHoldQuality3);
  }
  t_->loading = 0;
  StepTransition(*t_);
  EXPECT_EQ(t_->phase, kPhaseFade);
  for (int f = 1; f <= kFadeFrames; ++f) StepTransition(*t_);
  EXPECT_EQ(State(), 7);
}

TEST_F(TransitionTest, MeshGridAndReleaseFromTheBottomLeftCorner) {
  g_QualityLevel = 0;
  Begin(13, 17, 0, 1, 0);
  EXPECT_FLOAT_EQ(t_->meshX[3 * kMeshSide + 7], 3 * 6.39f);
  EXPECT_FLOAT_EQ(t_->meshY[3 * kMeshSide + 7], 7 * 4.79f);
  EXPECT_FLOAT_EQ(t_->meshX[kMeshVertices - 1], 100 * 6.39f);
  EXPECT_FLOAT_EQ(t_->meshY[kMeshVertices - 1], 100 * 4.79f);
  auto releasedCount = [this] {
    int n = 0;
    for (int v = 0; v < kMeshVertices; ++v) n += t_->released[v];
    return n;
  };
  EXPECT_EQ(releasedCount(), 1);
  EXPECT_EQ(t_->released[100], 1);
  StepTransition(*t_);
  // The corner moved 20 px up and to the right.
  EXPECT_NEAR(t_->meshX[100], 14.142f, 0.01f);
  EXPECT_NEAR(t_->meshY[100], 479.0f - 14.142f, 0.01f);
  EXPECT_EQ(releasedCount(), 1);
  StepTransition(*t_);
  // Columns 0..2 of rows 98..100 lie left of and below the corner now.
  EXPECT_EQ(releasedCount(), 9);
  EXPECT_EQ(t_->released[2 * kMeshSide + 98], 1);
  EXPECT_EQ(t_->released[3 * kMeshSide + 100], 0);
  EXPECT_EQ(t_->released[97], 0);
  EXPECT_FLOAT_EQ(t_->travelled, 40.0f);
}

class TransitionDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    g_BgmOff = 1;
    g_SoundEffectsOff = 1;
    BuildTrigTables();
    headless_ = plat::MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    HandOverTransitionResources(context_, resources_);
    // The loading background stands in as plain blue.
    for (plat::Texture*& tex : g_GeneralBgTextures) {
      tex = context_.Get()->CreateTexture(8, 8, plat::Usage::Managed);
      ASSERT_NE(tex, nullptr);
      plat::LockedRect rect;
      ASSERT_TRUE(tex->LockRect(rect));
      for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.bits) + y * rect.pitch);
        for (int x = 0; x < 8; ++x) row[x] = 0xFF0000FFu;
      }
      tex->UnlockRect();
    }
  }
  void TearDown() override {
    SetTransitionResources(TransitionResources{});
    for (plat::Texture*& tex : g_GeneralBgTextures) {
      if (tex) tex->Release();
      tex = nullptr;
    }
    RenderResources::Release(resources_);
    context_.device.reset();
    headless_.window.reset();
    FreeTrigTables();
    ResetGlobalsToInitialValues();
  }
  // One frame: the transition's steps (the second half of the frame shown
  // last at the start of the frame's update, the first half at its end),
  // then its draw as the draw dispatch gives it.
  void Frame() {
    FinishShownTransitionFrame();
    StepShownTransition();
    plat::GraphicsDevice* device = context_.Get();
    device->BeginScene();
    device->Clear(0xFF000000u);
    DrawTransition(&g_Transition);
    device->EndScene();
  }
  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
  ScratchFolder scratch_;
};

TEST_F(TransitionDrawTest, ThePageTurnsAwayFromTheBottomLeftOverTheLoadingScreen) {
  plat::GraphicsDevice* device = context_.Get();
  g_GameState = GameState::TitleMenu;
  SetTransition(g_Transition, 13, 17, 0, 1, 0);
  BeginTransition(&g_Transition);
  // The captured screen stands in as plain red.
  device->SetRenderTarget(resources_.captureSurface);
  device->Clear(0xFFFF0000u);
  device->SetRenderTarget(resources_.backBuffer);
  for (int f = 0; f < 20; ++f) Frame();
  plat::Image image;
  ASSERT_TRUE(device->ReadBackBuffer(image));
  // The page is still flat at the top right and lifted at the bottom left,
  // where the loading background shows.
  EXPECT_EQ(image.ArgbAt(600, 40), 0xFFFF0000u);
  EXPECT_EQ(image.ArgbAt(3, 476), 0xFF0000FFu);
  int back = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) back += image.ArgbAt(x, y) == 0xFFD9BF8Cu;
  }
  EXPECT_GT(back, 2000);  // the back of the turned page
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("core/testdata/golden_page_turn.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
  // Turned away and faded: the target state is entered.
  while (g_GameState == GameState::Transition) Frame();
  EXPECT_EQ(static_cast<int>(g_GameState), 17);
}

}  // namespace
