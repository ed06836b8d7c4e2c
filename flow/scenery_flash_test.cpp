// The white flash of stage 6's scenery change before its boss, with a
// pause that begins inside it: each frame of the pause shows the count the
// flash stood at when it began (or no flash, once its blank frame has
// passed), and the change brings the heroine back on the update it would
// have without the pause, moved on by the pause's frames. Drawn or not,
// the game is the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/input_devices.h"
#include "flow/game_state_machine.h"
#include "flow/whole_run_test_fixture.h"
#include "frontend/field_menus.h"
#include "frontend/screen_style.h"
#include "platform/image.h"
#include "platform/key_codes.h"
#include "stage/stage_timeline.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr int kPauseFrames = 40;

class SceneryFlashTest : public whole_run::DrawnProgramTest {
 protected:
  void TearDown() override {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    whole_run::DrawnProgramTest::TearDown();
  }

  // Stage 6 running, the heroine flying off to the right as the change's
  // first step has her, one update from the flash (frame 0). She flies out
  // of the field, where the world stands, so only the change runs.
  static void StartTheChange() {
    whole_run::RunSpec spec;
    spec.stage = 6;
    whole_run::ChooseGame(spec);
    whole_run::StartTitledStage();
    g_StageExitPhase = 1;
    g_ScenerySubState = 0;
    g_PlayerDate.position[0] = 849.0f;
    g_PlayerDate.position[1] = 600.0f;
    g_PlayerDate.facing = 1;
    // Long past the stage's title, which the overlay shows without a flash.
    g_StageFrame = g_StageClock = 13500;
  }

  // The strength of the white the frame's overlay shows over black.
  int ShownWhite() {
    plat::GraphicsDevice* d = context_.Get();
    EXPECT_EQ(d->BeginScene(), plat::Result::Ok);
    d->Clear(0xFF000000u);
    DrawStageTitleOverlay(context_, resources_);
    d->EndScene();
    plat::Image image;
    EXPECT_TRUE(d->ReadBackBuffer(image));
    return image.At(320, 240).r;
  }

  // The count the update left for the frame's draw, or -1 with no flash.
  static int CountToShow() {
    return g_SceneryFlash != 0 && g_SceneryFlashCounter <= kSceneryFlashLastShown ? g_SceneryFlashCounter : -1;
  }
};

// A pause begun in the update of frame `pauseAt` (F pressed) and ended 40
// frames later (F again). `shown` is what each paused frame shows: the
// count k the flash had reached on frame k, or -1 for none (the blank
// frame 211 has shown). Without a pause the heroine comes back in the
// update of frame 212; with one, 40 frames later, wherever it begins: a
// pause begun on the blank frame, too, holds the flash until the game goes
// on, as the game's own frames (a replay's) have it.
TEST_F(SceneryFlashTest, APauseInTheFlashHoldsItsCountAndDelaysTheChangeByItsFrames) {
  const struct {
    int pauseAt;
    int shown;
    int backAt;  // the update in which the change's step 2 begins
  } cases[] = {
      {50, 50, 252}, {150, 150, 252}, {210, 210, 252}, {211, -1, 252}, {212, -1, 252}, {300, -1, 212},
  };
  for (const auto& c : cases) {
    for (const bool drawn : {false, true}) {
      const std::string name = std::to_string(c.pauseAt) + (drawn ? ", drawn" : ", undrawn");
      StartTheChange();
      int backAt = -1;
      for (int frame = 0; frame < 400 && backAt < 0; ++frame) {
        std::memset(g_KeyState, 0, sizeof g_KeyState);
        if (frame == c.pauseAt || frame == c.pauseAt + kPauseFrames) g_KeyState[plat::key::F] = 0x80;
        UpdateFrame();
        if (frame == 0) {
          ASSERT_EQ(g_SceneryFlash, 1) << name;
        }
        const bool paused = frame >= c.pauseAt && frame < c.pauseAt + kPauseFrames;
        ASSERT_EQ(g_Paused != 0, paused) << name << ", frame " << frame;
        if (paused) {
          EXPECT_EQ(CountToShow(), c.shown) << name << ", frame " << frame;
        } else if (frame <= kSceneryFlashLastShown && frame < c.pauseAt) {
          EXPECT_EQ(CountToShow(), frame) << name;
        }
        if (drawn) {
          Render();
        }
        // What the frame shows: its pause, and the flash's last frames.
        if (drawn && (paused || (frame >= 205 && frame <= 215))) {
          const int count = CountToShow();
          const int white = count < 0 ? 0 : static_cast<int>(FadeAlpha(SceneryFlashAlpha(count)));
          EXPECT_NEAR(ShownWhite(), white, 1) << name << ", frame " << frame;
        }
        if (g_ScenerySubState == 2) backAt = frame;
      }
      EXPECT_EQ(backAt, c.backAt) << name;
    }
  }
}

}  // namespace
