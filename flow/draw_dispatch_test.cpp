#include "flow/draw_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/device_test_fixture.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/ui_texts.h"
#include "flow/transition.h"
#include "frontend/arcana_popups.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "frontend/screen_test_fixture.h"
#include "frontend/title_screen.h"
#include "platform/golden_frame.h"
#include "platform/threads.h"
#include "records/arcana_collection.h"
#include "stage/stg_scene_draw.h"

namespace {

TEST(RendererTest, TheClearColourIsWhiteOnlyForTheLogoTitleAndEarlyStageTitle) {
  for (int s = 0; s < kGameStateCount; ++s) {
    const bool white = s == 11 || s == 12 || s == 20;
    EXPECT_EQ(ClearColourFor(s, 0), white ? 0xFFFFFFFFu : 0xFF000000u) << s;
  }
  EXPECT_EQ(ClearColourFor(20, 0), 0xFFFFFFFFu);
  EXPECT_EQ(ClearColourFor(20, 49), 0xFFFFFFFFu);
  EXPECT_EQ(ClearColourFor(20, 50), 0xFF000000u);
}

std::vector<StateDraw> Row(const StateDraw (&draws)[4]) {
  std::vector<StateDraw> out;
  for (StateDraw d : draws) {
    if (d) out.push_back(d);
  }
  return out;
}

TEST(RendererTest, TheDispatchTableByStateAndQuality) {
  using V = std::vector<StateDraw>;
  const StateDraws& play = DrawTableFor(3);
  EXPECT_EQ(Row(play.main), (V{&DrawStgScene, &DrawStageTitleOverlay, &DrawArcanaPopups}));
  EXPECT_EQ(Row(play.capture), (V{&DrawStgScene, &DrawStageTitleOverlay, &ShowArcanaPopups}));
  EXPECT_EQ(Row(DrawTableFor(6).quality3), Row(play.main));
  const StateDraws& novel = DrawTableFor(30);
  EXPECT_EQ(Row(novel.main), (V{&DrawStgScene, &DrawArcanaPopups, &DrawStgBackLayer}));
  EXPECT_EQ(Row(novel.quality3), (V{&DrawStgScene, &DrawStgBackLayer, &DrawArcanaPopups}));
  EXPECT_EQ(Row(novel.capture), (V{&DrawStgScene, &ShowArcanaPopups, &DrawStgBackLayer}));
  EXPECT_EQ(Row(DrawTableFor(9).main), (V{&DrawStgBackLayer}));
  EXPECT_TRUE(Row(DrawTableFor(10).main).empty());
  EXPECT_TRUE(Row(DrawTableFor(10).quality3).empty());
  EXPECT_EQ(Row(DrawTableFor(12).main), (V{&DrawTitleScreen, &DrawArcanaPopups}));
  EXPECT_EQ(Row(DrawTableFor(12).capture), (V{&DrawTitleScreen, &ShowArcanaPopups}));
  EXPECT_EQ(Row(DrawTableFor(19).capture), (V{&DrawCharacterSelect, &DrawDifficultySelect}));
  EXPECT_EQ(Row(DrawTableFor(26).main), (V{&UpdateDrawEnding}));
  EXPECT_TRUE(Row(DrawTableFor(26).capture).empty());
  EXPECT_EQ(Row(DrawTableFor(28).quality3), (V{&DrawGameOverMenu, &DrawReplaySavePrompt}));
  EXPECT_EQ(Row(DrawTableFor(28).main).size(), 3u);  // the backdrop first
  // A wipe takes the backdrop too, as it stands, with the menu over it.
  const StateDraws& afterGame = DrawTableFor(28);
  EXPECT_EQ(Row(afterGame.capture).size(), 3u);
  EXPECT_NE(afterGame.capture[0], afterGame.main[0]);
  EXPECT_EQ((V{afterGame.capture[1], afterGame.capture[2]}), (V{afterGame.main[1], afterGame.main[2]}));
  // The name entry fades in as its own page, not as the view's.
  EXPECT_EQ(Row(DrawTableFor(22).capture), (V{DrawTableFor(22).main[0], &ShowArcanaPopups}));
  EXPECT_NE(DrawTableFor(22).capture[0], DrawTableFor(23).capture[0]);
  EXPECT_TRUE(Row(DrawTableFor(29).main).empty());
  EXPECT_EQ(Row(DrawTableFor(29).quality3).size(), 1u);
  EXPECT_TRUE(Row(DrawTableFor(27).main).empty());
  EXPECT_TRUE(Row(DrawTableFor(8).main).empty());
  EXPECT_TRUE(Row(DrawTableFor(-1).main).empty());
  EXPECT_TRUE(Row(DrawTableFor(33).main).empty());
}

class DeviceTest : public SharedDeviceTest {
 protected:
  void TearDown() override {
    SetTransitionResources(TransitionResources{});  // a reset handed ours over
    SharedDeviceTest::TearDown();
  }
};

TEST_F(DeviceTest, ALostDeviceSkipsFramesUntilItResetsAndThenRebuilds) {
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  g_GameState = GameState::OpeningLogo;
  g_ResetRenderStates = 0;
  RenderFrame(&resources_, &context_);
  EXPECT_EQ(context_.lost, 0);

  plat::SimulateDeviceLoss(*context_.Get(), 2);
  RenderFrame(&resources_, &context_);  // the Present fails
  EXPECT_EQ(context_.lost, 1);
  EXPECT_EQ(resources_.fullScreenQuad, nullptr);
  EXPECT_EQ(context_.Get()->LiveDeviceResources(), 0);

  RenderFrame(&resources_, &context_);  // still lost: skipped
  RenderFrame(&resources_, &context_);
  EXPECT_EQ(context_.lost, 1);
  EXPECT_EQ(resources_.fullScreenQuad, nullptr);

  g_GameState = GameState::StageLoading;  // draws nothing but its black clear
  RenderFrame(&resources_, &context_);    // can be reset now
  EXPECT_EQ(context_.lost, 0);
  EXPECT_NE(resources_.fullScreenQuad, nullptr);
  EXPECT_NE(resources_.captureSurface, nullptr);
  EXPECT_EQ(g_ResetRenderStates, 1);
  plat::Image image;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(320, 240), 0xFF000000u);  // the frame after the reset was drawn
}

// A loader thread's picture is made ready by the next frame drawn (the
// loading screen's): only the device holds it then, and it still draws
// after the device is lost and reset.
TEST_F(DeviceTest, LoadedPicturesAreReadyAfterTheNextFrameAndOutliveAReset) {
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  plat::GraphicsDevice* device = context_.Get();
  plat::Texture* picture = nullptr;
  plat::StartThread([&] {
    picture = device->CreateTexture(4, 4, plat::Usage::Managed);
    plat::LockedRect rect;
    if (picture != nullptr && picture->LockRect(rect)) {
      std::fill_n(static_cast<std::uint32_t*>(rect.bits), 16, 0xFF3060C0u);
      picture->UnlockRect();
    }
  }).Join();
  ASSERT_NE(picture, nullptr);
  g_GameState = GameState::StageLoading;
  RenderFrame(&resources_, &context_);
  bool lockedElsewhere = true;
  plat::StartThread([&] {
    plat::LockedRect rect;
    lockedElsewhere = picture->LockRect(rect);
    if (lockedElsewhere) picture->UnlockRect();
  }).Join();
  EXPECT_FALSE(lockedElsewhere);  // the memory copy is gone

  plat::SimulateDeviceLoss(*device);
  RenderFrame(&resources_, &context_);  // the Present fails
  ASSERT_EQ(context_.lost, 1);
  RenderFrame(&resources_, &context_);  // reset
  ASSERT_EQ(context_.lost, 0);
  device->SetAlphaBlendEnable(false);
  device->SetCullMode(plat::Cull::None);
  device->BeginScene();
  DrawFullScreenQuad(device, resources_.sharedQuad, picture, 0xFFFFFFFFu);
  device->EndScene();
  plat::Image image;
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(320, 240), 0xFF3060C0u);
  picture->Release();
}

// The card texts' glyphs live in the device's memory like the fixed texts':
// a lost device lets go of them, or it could never be reset, and the reset
// builds them again.
class LostScreenTest : public frontend_test::ScreenTest {
 protected:
  void TearDown() override {
    DestroyArcanaCollection();  // as the game's shutdown does, on the device that built them
    ScreenTest::TearDown();
  }
};

TEST_F(LostScreenTest, TheCardTextGlyphsGoWithALostDeviceAndComeBackAfterItsReset) {
  ParseArcanaPageText();
  const Sprite& glyph = g_ArcanaTexts[0].lines[0].glyphs[0];
  ASSERT_NE(glyph.texture, nullptr);
  g_GameState = GameState::StageLoading;
  plat::SimulateDeviceLoss(*context_.Get());
  RenderFrame(&resources_, &context_);  // the Present fails
  ASSERT_EQ(context_.lost, 1);
  EXPECT_EQ(glyph.texture, nullptr);
  EXPECT_EQ(context_.Get()->LiveDeviceResources(), 0);
  RenderFrame(&resources_, &context_);  // reset
  EXPECT_EQ(context_.lost, 0);
  EXPECT_NE(glyph.texture, nullptr);
}

// The page a wipe turns away is the frame shown: drawn on the frame's own
// ground, with a grant's pop-up as it stood (the capture moves neither its
// flash nor its queue).
class PopupWipeTest : public frontend_test::ScreenTest, public ::testing::WithParamInterface<GameState> {
 protected:
  void TearDown() override {
    SetTransitionResources(TransitionResources{});
    g_Transition = Transition{};
    g_ArcanaPopups.clear();
    ScreenTest::TearDown();
  }
};

TEST_P(PopupWipeTest, TheCapturedPageShowsThePopupAsItStands) {
  g_GameState = GetParam();
  g_ArcanaPopups.push_back(ArcanaPopup{4, 3, 0});
  for (int f = 0; f < 2; ++f) Render();  // the first frame's flash is clear
  plat::Image shown;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(shown));
  const int timer = g_ArcanaPopupTimer;
  const float alpha = g_ArcanaPopupColour[3];
  HandOverTransitionResources(context_, resources_);
  SetTransition(g_Transition, StateIndex(GetParam()), StateIndex(GameState::TitleMenu), 0, 1, 0);
  BeginTransition(&g_Transition);
  EXPECT_EQ(g_ArcanaPopupTimer, timer);
  EXPECT_EQ(g_ArcanaPopupColour[3], alpha);
  plat::Image page;
  ASSERT_TRUE(context_.Get()->ReadSurface(resources_.captureSurface, page));
  // The pop-up's line at the bottom as the frame showed it (its flash had
  // moved on by one step since).
  int differ = 0;
  for (int y = 455; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint32_t a = shown.ArgbAt(x, y);
      const std::uint32_t b = page.ArgbAt(x, y);
      for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (d > 16 || d < -16) {
          ++differ;
          break;
        }
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

// The title is drawn on white, the ranking on its backdrop.
INSTANTIATE_TEST_SUITE_P(Screens, PopupWipeTest, ::testing::Values(GameState::Title, GameState::RankingView),
                         [](const ::testing::TestParamInfo<GameState>& s) {
                           return s.param == GameState::Title ? "Title" : "RankingView";
                         });

TEST_F(DeviceTest, MissingResourcesOrContextDrawNothing) {
  RenderFrame(nullptr, &context_);
  RenderFrame(&resources_, nullptr);
  DeviceContext empty;
  RenderFrame(&resources_, &empty);
  SUCCEED();
}

TEST_F(DeviceTest, FramesAreClearedByStateAndBackgroundFramesStayUndrawn) {
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  plat::GraphicsDevice* device = context_.Get();
  plat::Image image;
  g_GameState = GameState::Title;
  device->BeginScene();
  DrawGameState(context_, resources_);
  device->EndScene();
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(5, 5), 0xFFFFFFFFu);

  g_GameState = GameState::TitleMenu;
  g_UpdateEnabled = 0;
  device->BeginScene();
  DrawGameState(context_, resources_);  // nothing drawn: the white stays
  device->EndScene();
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(5, 5), 0xFFFFFFFFu);

  g_UpdateEnabled = 1;
  device->BeginScene();
  DrawGameState(context_, resources_);
  device->EndScene();
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(5, 5), 0xFF000000u);
}

TEST_F(DeviceTest, FpsMeterGolden) {
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  plat::GraphicsDevice* device = context_.Get();
  // Plain white glyphs: the picture shows where the five quads go.
  plat::Texture* white = device->CreateTexture(4, 4, plat::Usage::Managed);
  ASSERT_NE(white, nullptr);
  plat::LockedRect rect;
  ASSERT_TRUE(white->LockRect(rect));
  for (int y = 0; y < 4; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 4; ++x) row[x] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF808080u;
  }
  white->UnlockRect();
  // Swapped in, and the glyphs' own textures (built by an earlier reset)
  // swapped back after: dropped, they would stay alive on the shared
  // device with no holder to let them go, and no later reset could succeed.
  std::vector<Sprite*> touched;
  for (Sprite& s : g_WideDigitGlyphs.glyphs) touched.push_back(&s);
  if (g_NumberMarkGlyphs.glyphs.size() > 2) touched.push_back(&g_NumberMarkGlyphs.glyphs[2]);
  std::vector<plat::Texture*> own;
  for (Sprite* s : touched) own.push_back(std::exchange(s->texture, white));
  g_GameState = GameState::TitleMenu;
  g_ShowFps = 1;
  g_FpsValue = 59.94f;
  device->BeginScene();
  SetDefaultRenderStates(device);
  DrawGameState(context_, resources_);
  device->EndScene();
  plat::Image image;
  const bool read = device->ReadBackBuffer(image);
  for (std::size_t i = 0; i < touched.size(); ++i) touched[i]->texture = own[i];
  white->Release();
  ASSERT_TRUE(read);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // colour only
  const plat::GoldenResult r = plat::CompareWithGolden(image, plat::SourcePath("core/testdata/golden_fps_meter.png"));
  EXPECT_TRUE(r.ok) << r.message;
  // The logo never shows it.
  g_GameState = GameState::OpeningLogo;
  device->BeginScene();
  DrawGameState(context_, resources_);
  device->EndScene();
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(600, 470), 0xFFFFFFFFu);
}

}  // namespace
