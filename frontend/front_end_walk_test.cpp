// A scripted walk through the front end with injected keyboard and
// joystick input, frame by frame as the game runs: update, then render.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/renderer.h"
#include "flow/draw_dispatch.h"
#include "flow/game_app.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "frontend/arcana_card_loader.h"
#include "frontend/arcana_gallery.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/screen_test_fixture.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"
#include "stage/stage_textures.h"
#include "world/task_pools.h"

namespace {

class FrontEndWalk : public frontend_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    g_BgmOff = 1;
    g_VoiceOff = 1;
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    for (int i = 0; i < 16; ++i) g_ButtonMap[i] = static_cast<std::uint8_t>(i);
  }
  void TearDown() override {
    WaitForLoaderThreads();
    ReleaseArcanaCardTextures();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    ScreenTest::TearDown();
  }

  // One game frame; the state of every frame is kept. The update and the
  // draw hold the update lock, as the game's frame does, so the loader
  // threads work between frames.
  void Frame() {
    {
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      UpdateFrame();
      RenderFrame(&resources_, &context_);
    }
    const int s = CurrentState();
    if (visited_.empty() || visited_.back() != s) visited_.push_back(s);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs until the condition holds (at most `limit` frames); false if not.
  // Frames run back to back, each holding the update lock, so a loader
  // thread may wait them all out: a wait on loading is RunUntilLoaded's.
  bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The same while loader threads work: they run as fast as the build
  // lets them, so the bound is a time far above any real loading, and each
  // frame leaves them a moment.
  bool RunUntilLoaded(const std::function<bool()>& done) {
    const std::uint32_t start = plat::TimeMs();
    while (!done()) {
      if (plat::TimeMs() - start > 120000u) return false;
      Frame();
      plat::SleepMs(2);
    }
    return true;
  }
  // A key held for one frame, then released long enough for the menu
  // repeat delay to pass.
  void Press(std::uint8_t key) {
    g_KeyState[key] = 0x80;
    Frame();
    g_KeyState[key] = 0;
    Frames(10);
  }
  void PressButton(int button) {
    g_JoyState.rgbButtons[button] = 0x80;
    Frame();
    g_JoyState.rgbButtons[button] = 0;
    Frames(10);
  }
  void PushStickDown() {
    g_JoyState.lY = 1000;
    Frame();
    g_JoyState.lY = 0;
    Frames(10);
  }
  static bool In(GameState s) { return g_GameState == s; }

  std::vector<int> visited_;
};

TEST_F(FrontEndWalk, FromTheLogoToTheStageTitle) {
  g_GameState = GameState::OpeningLogo;  // as start-up leaves it
  g_StateCounter = 0;

  // The logo runs its whole course, then the title waits at 300.
  ASSERT_TRUE(RunUntil([] { return In(GameState::Title); }));
  ASSERT_TRUE(RunUntil([] { return g_StateCounter == 300; }));
  Frames(20);
  EXPECT_EQ(g_StateCounter, 300);
  Press(plat::key::Z);
  EXPECT_GT(g_StateCounter, 309);
  ASSERT_TRUE(RunUntil([] { return In(GameState::TitleMenu); }));

  // The menu: the second item (no novels) by the stick, decided with the
  // first pad button once the items have faded in.
  ASSERT_TRUE(RunUntil([] { return g_StateCounter >= 50; }));
  PushStickDown();
  EXPECT_EQ(g_MenuCursor, 1);
  PressButton(0);
  EXPECT_GE(g_StateCounter, 100);
  ASSERT_TRUE(RunUntil([] { return In(GameState::CharacterSelect); }));
  EXPECT_EQ(g_NoNovelMode, 1);

  // Heroine select: one turn to the right brings heroine 2 to the centre.
  ASSERT_TRUE(RunUntil([] { return g_ScreenPhase == kSelectChoose; }));
  Press(plat::key::Right);
  ASSERT_TRUE(RunUntil([] { return g_ScreenPhase == kSelectChoose; }));
  EXPECT_EQ(static_cast<int>(g_MenuFade), 1);
  Press(plat::key::Z);
  EXPECT_EQ(SelectedHeroine(), 2);
  ASSERT_TRUE(RunUntil([] { return In(GameState::ArsMagnaSelect); }));

  // The second special, then the difficulty overlay starting on Knight.
  Press(plat::key::Left);
  EXPECT_EQ(g_MenuColumn, 0);
  Press(plat::key::Z);
  ASSERT_TRUE(In(GameState::DifficultySelect));
  EXPECT_EQ(SelectedArsMagnaVariant(), 0);
  EXPECT_EQ(g_MenuCursor, 1);
  ASSERT_TRUE(RunUntil([] { return g_SelectPhase == kOverlayChoose; }));
  Press(plat::key::Up);
  EXPECT_EQ(g_MenuCursor, 0);
  Press(plat::key::Z);
  EXPECT_EQ(g_Difficulty, 1);

  // The stage's loaders run behind the wipe and the title's counter.
  ASSERT_TRUE(RunUntilLoaded([] { return In(GameState::StageTitle); }));
  ASSERT_TRUE(RunUntilLoaded([] { return g_StateCounter >= 100; }));

  const std::vector<int> expected = {11, 12, 13, 29, 17, 18, 19, 29, 20};
  EXPECT_EQ(visited_, expected);
}

// The cancel road back: special -> heroine -> title menu.
TEST_F(FrontEndWalk, CancelLeadsBackToTheTitleMenu) {
  ChangeState(GameState::CharacterSelect, 0, 1);
  ASSERT_TRUE(RunUntil([] { return g_ScreenPhase == kSelectChoose; }));
  Press(plat::key::Z);
  ASSERT_TRUE(RunUntil([] { return In(GameState::ArsMagnaSelect); }));
  Press(plat::key::Z);
  ASSERT_TRUE(RunUntil([] { return g_SelectPhase == kOverlayChoose; }));
  Press(plat::key::X);
  EXPECT_TRUE(In(GameState::ArsMagnaSelect));
  Press(plat::key::X);
  EXPECT_TRUE(In(GameState::CharacterSelect));
  ASSERT_TRUE(RunUntil([] { return g_ScreenPhase == kSelectChoose; }));
  Press(plat::key::X);
  ASSERT_TRUE(RunUntil([] { return In(GameState::TitleMenu); }));
  const std::vector<int> expected = {17, 18, 19, 18, 17, 29, 13};
  EXPECT_EQ(visited_, expected);
}

// Each screen of the title menu is left again: the stage select and the
// extra menu by cancel, the card gallery by cancel, the config screen by
// its END row (which saves system.bin).
TEST_F(FrontEndWalk, EveryMenuLeadsBackToTheTitleMenu) {
  plat::test::ScratchFolder scratch;  // END writes ./system/system.bin
  ASSERT_TRUE(scratch.Entered());
  g_HighestStage = 2;  // the stage select is open
  g_StageSelectUnlocked = 1;
  g_ArcanaCards[kCardStageSelect] = ArcanaCard{kCardStageSelect, kArcanaFullPieces, 1, 0};
  ChangeState(GameState::TitleMenu, 0, 1);
  ASSERT_TRUE(RunUntil([] { return g_StateCounter >= 50; }));

  // Stage select, and back with cancel.
  Press(plat::key::Down);
  Press(plat::key::Down);
  Press(plat::key::Z);
  ASSERT_TRUE(In(GameState::StageSelect));
  ASSERT_TRUE(RunUntil([] { return g_MenuFade > 45.0f; }));
  Press(plat::key::X);
  ASSERT_TRUE(In(GameState::TitleMenu));
  EXPECT_EQ(g_MenuCursor, 2);

  // Extra menu, back, and in again to the card gallery.
  Press(plat::key::Down);
  Press(plat::key::Z);
  ASSERT_TRUE(In(GameState::ExtraMenu));
  Press(plat::key::X);
  ASSERT_TRUE(In(GameState::TitleMenu));
  EXPECT_EQ(g_MenuCursor, 3);
  Press(plat::key::Z);
  Press(plat::key::Z);
  // The wipe waits for the cards' loader thread, as slow as the machine.
  ASSERT_TRUE(RunUntilLoaded([] { return In(GameState::ArcanaGallery); }));
  EXPECT_NE(g_ArcanaCardTextures[kCardStageSelect], nullptr);  // its picture
  Press(plat::key::Right);
  Press(plat::key::Down);
  EXPECT_EQ(g_MenuColumn, 1);
  EXPECT_EQ(g_MenuCursor, 1);
  Press(plat::key::X);
  ASSERT_TRUE(RunUntil([] { return In(GameState::TitleMenu); }));
  EXPECT_EQ(g_ArcanaCardTextures[kCardStageSelect], nullptr);
  EXPECT_EQ(g_MenuCursor, 0);  // back on the first item

  // The config screen, four items below, left through END.
  ASSERT_TRUE(RunUntil([] { return g_StateCounter >= 50; }));
  for (int i = 0; i < 4; ++i) Press(plat::key::Down);
  EXPECT_EQ(g_MenuCursor, 4);
  Press(plat::key::Z);
  ASSERT_TRUE(RunUntil([] { return In(GameState::Config); }));
  EXPECT_EQ(g_MenuCursor, 2);
  Press(plat::key::X);  // no cancel here
  EXPECT_TRUE(In(GameState::Config));
  Press(plat::key::Up);  // round to END
  EXPECT_EQ(g_MenuCursor, 13);
  Press(plat::key::Z);
  ASSERT_TRUE(RunUntil([] { return In(GameState::TitleMenu); }));
  EXPECT_EQ(plat::test::ReadFileBytes(kSystemFilePath).size(),
            static_cast<std::size_t>(kSystemFileSize));

  const std::vector<int> expected = {13, 14, 13, 15, 13, 15, 29, 24, 29, 13, 29, 16, 29, 13};
  EXPECT_EQ(visited_, expected);
}

// The story road to the first stage: the player reads the interlude and
// the stage's scene with Z held, and the stage's pictures are loaded and
// the stage reached, at the quality levels with and without the loading
// wipe.
TEST_F(FrontEndWalk, TheStoryRoadReadsItsScenesAndReachesTheStage) {
  // At quality 3 the stage reads its enemy table as a loose file in the
  // game folder: the walk runs in a game folder laid out as the players get
  // one, and reads that folder's pack.
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  ASSERT_TRUE(plat::test::LayOutGameFolder("."));
  SetPackRootName((std::filesystem::current_path() / "data").string());
  // What game set-up gives every stage.
  CreateGamePools();
  for (const int quality : {0, 3}) {
    SCOPED_TRACE(quality);
    g_QualityLevel = quality;
    ChangeState(GameState::TitleMenu, 0, 1);
    ASSERT_TRUE(RunUntil([] { return g_StateCounter >= 50; }));
    EXPECT_EQ(g_MenuCursor, 0);
    Press(plat::key::Z);
    ASSERT_TRUE(RunUntil([] { return In(GameState::CharacterSelect); }));
    EXPECT_EQ(g_NoNovelMode, 0);
    ASSERT_TRUE(RunUntil([] { return g_ScreenPhase == kSelectChoose; }));
    Press(plat::key::Z);
    ASSERT_TRUE(RunUntil([] { return In(GameState::ArsMagnaSelect); }));
    Press(plat::key::Z);
    ASSERT_TRUE(RunUntil([] { return g_SelectPhase == kOverlayChoose; }));
    Press(plat::key::Z);
    visited_.clear();
    ASSERT_TRUE(RunUntilLoaded([] {
      const bool reading = In(GameState::InterStageNovel) || In(GameState::PreStageNovel);
      g_KeyState[plat::key::Z] = reading ? 0x80 : 0;
      return In(GameState::StagePlay);
    })) << "stuck in state " << CurrentState() << " (transition from " << g_Transition.fromState
        << ", loading " << g_Transition.loading << ")";
    g_KeyState[plat::key::Z] = 0;
    // Both scenes were shown on the way.
    EXPECT_NE(std::find(visited_.begin(), visited_.end(), 7), visited_.end());
    EXPECT_NE(std::find(visited_.begin(), visited_.end(), 9), visited_.end());
    CancelLoaderThreads();
    WaitForLoaderThreads();
    ReleaseAllTextures();
    ReleaseAdvTextures();
    ReleaseStageTextures();
  }
  DestroyAllPools();
}

}  // namespace
