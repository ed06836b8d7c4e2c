#include "flow/play_menus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/stage_end.h"
#include "flow/flow_test_fixture.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "frontend/field_menus.h"
#include "platform/key_codes.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "stage/stage_start.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

using flow_test::FlowTest;
using flow_test::State;

class PlayMenusTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    g_GameState = GameState::StagePlay;
    g_NoNovelMode = 1;
    g_Stage = 3;
    g_PlayerAlive = 1;
    g_PlayerDate.position[0] = 320.0f;
    g_PlayerDate.position[1] = 240.0f;
    g_SoundEffectsOff = 0;
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
    for (ArcanaCard& card : g_ArcanaCards) card = ArcanaCard{card.index, 0, 0, 0};
    g_ContinueCount = 0;
  }
  void TearDown() override {
    g_Replay.promptMode = 0;
    FlowTest::TearDown();
  }
  static void Decide() { g_ActionFlags->flags[0] = 1; }
  // One frame of the step, its input then cleared as at the frame's end.
  static void StageEnd() {
    UpdateStageEnd();
    ClearActionFlags();
  }
  static void PauseMenu() {
    UpdatePauseMenu();
    ClearActionFlags();
  }
  // The keys and the pad held for a frame: Z the decide key, J the pad's
  // first button, K both, L the pad's last button, v and ^ Z with down or
  // up, F the pause key, '.' nothing.
  static void Hold(char c) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    std::memset(&g_JoyState, 0, sizeof g_JoyState);
    if (c == 'Z' || c == 'v' || c == '^' || c == 'K') g_KeyState[plat::key::Z] = 0x80;
    if (c == 'v') g_KeyState[plat::key::Down] = 0x80;
    if (c == '^') g_KeyState[plat::key::Up] = 0x80;
    if (c == 'F') g_KeyState[plat::key::F] = 0x80;
    if (c == 'J' || c == 'K') g_JoyState.rgbButtons[0] = 0x80;
    if (c == 'L') g_JoyState.rgbButtons[15] = 0x80;
  }
  // The downed heroine has fallen to y.
  static void Downed(float y, int continues) {
    g_PlayerAlive = 0;
    g_PlayerDate.position[1] = y;
    g_ContinuesLeft = continues;
  }
  // Runs the wipe (the update steps it, no device) until it hands over.
  static void FinishTransition() {
    for (int f = 0; f < 1000 && State() == 29; ++f) {
      UpdateFrame();
      if (g_Transition.loading && g_ArcanaCardsLoaded == 0) g_StgLoaded = 1;  // the loader is done
    }
  }
  static void ExpectTransition(int from, int target, int loading) {
    EXPECT_EQ(State(), 29);
    EXPECT_EQ(g_Transition.fromState, from);
    EXPECT_EQ(g_Transition.targetState, target);
    EXPECT_EQ(g_Transition.loading, loading);
  }
};

TEST_F(PlayMenusTest, ThePauseCommandPausesAndResumesOnceItsFadeIsOver) {
  g_ActionFlags->flags[6] = 1;
  g_ActionFlags->flags[0] = 1;
  TogglePause();
  EXPECT_EQ(g_Paused, 1);
  EXPECT_EQ(g_PauseFade, 30);
  EXPECT_EQ(g_TimeStep, 0);
  EXPECT_EQ(g_PlayerTimeStep, 0);
  EXPECT_EQ(g_PauseDecideLatch, 1u);
  EXPECT_EQ(g_SoundRequest[35], 1);
  // No toggle while the fade runs.
  TogglePause();
  EXPECT_EQ(g_Paused, 1);
  g_PauseFade = 0;
  g_MenuCursor = 2;
  TogglePause();
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_PauseFade, -30);
  EXPECT_EQ(g_MenuCursor, 0);
  EXPECT_EQ(g_TimeStep, 1);
  EXPECT_EQ(g_PlayerTimeStep, 1);
  // A downed heroine cannot pause.
  g_PauseFade = 0;
  g_PlayerAlive = 0;
  TogglePause();
  EXPECT_EQ(g_Paused, 0);
}

// The decide button held when the menu opened does not pick RETURN; the
// first press after a frame without it does. The heroine stands out of the
// field, so the world does not run in these frames.
TEST_F(PlayMenusTest, ReturnIsRefusedUntilTheDecideButtonWasLetGo) {
  g_PlayerDate.position[1] = 600.0f;
  g_ActionFlags->flags[6] = 1;
  Decide();
  UpdateFrame();
  ASSERT_EQ(g_Paused, 1);
  for (int f = 0; f < 40; ++f) {
    Decide();
    UpdateFrame();
    ASSERT_EQ(g_Paused, 1) << f;
  }
  UpdateFrame();  // let go
  EXPECT_EQ(g_PauseDecideLatch, 0u);
  Decide();
  UpdateFrame();
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_TimeStep, 1);
}

// The shot held through her fall does not decide the menu that follows it:
// a decide counts only after a frame without the button. Each row plays the
// fall, then the menu taking input, frame by frame: Z the key held, J the
// pad's first button held (it repeats every 8 frames in these menus), '.'
// nothing. The fall begins with the keys let go long enough for any repeat
// to end.
TEST_F(PlayMenusTest, TheMenusAfterTheFallDecideOnlyOnAFreshPress) {
  const struct {
    const char* name;
    const char* fall;
    std::string menu;
    int decidesAt;  // the menu's frame, or -1: no decision
  } cases[] = {
      {"held through the fall", "ZZZZ", "ZZZZZZZZZZZZZZZZZZZZ", -1},
      {"held through, let go, pressed", "ZZZZ", "ZZ.Z", 3},
      {"let go before it shows", "ZZ..", ".Z", 1},
      {"let go, pressed as it shows", "ZZZ.", "Z", 0},
      {"pressed again in the fall and held", "Z.ZZ", "ZZZZZZZZZZ", -1},
      {"pad held through the fall", "JJJJ", "JJJJJJJJJJJJJJJJJJJJJJJJ", -1},
      {"pad held through, let go, pressed", "JJJJ", "JJ.........J", 11},
      // The pad is read on the menu's frame 4, then 8 frames later: a
      // let-go and a press between the two count.
      {"pad held through, let go and pressed unread", "JJJJ", "JJJJJ.JJJJJJJJ", 12},
      {"pad pressed again unread in the fall, held", "J.JJ", "JJJJJJJJJJJJJJJJJJJJ", -1},
      // The key and the pad button that both decide have a latch each: the
      // one held through eats no fresh press of the other. Z is read on
      // every frame, the pad on the menu's frames 4 and 12.
      {"pad held through, Z pressed", "JJJJ", std::string(5, 'J').append(10, 'K'), 12},
      {"Z held through, the pad pressed", "ZZZZ", std::string(5, 'Z').append(10, 'K'), 5},
      {"pad and Z held through", "KKKK", std::string(30, 'K'), -1},
  };
  for (const bool gameOver : {false, true}) {
    for (const auto& c : cases) {
      const std::string fall = std::string(8, '.') + c.fall;
      const std::string name = std::string(gameOver ? "game over, " : "continue, ") + c.name;
      g_GameState = GameState::StagePlay;
      g_PlayerDate.fallFrame = 0;
      if (gameOver) {
        // Its fade ends as the menu's first frame begins.
        Downed(500.0f, 0);
        g_GameOverCounter = static_cast<int>(fall.size()) + 2;
        g_MenuCursor = 1;  // QUIT
      } else {
        Downed(700.0f, 2);
        g_MenuCursor = 0;  // CONTINUE
      }
      for (char k : fall) {
        Hold(k);
        UpdateFrame();
        ASSERT_EQ(State(), 3) << name;
        ASSERT_EQ(g_PlayerAlive, 0) << name;
      }
      if (!gameOver) g_PlayerDate.position[1] = 800.0f;  // she has fallen out of sight
      int decided = -1;
      for (std::size_t f = 0; f < c.menu.size() && decided < 0; ++f) {
        Hold(c.menu[f]);
        UpdateFrame();
        if (gameOver ? State() != 3 : g_PlayerAlive != 0) decided = static_cast<int>(f);
      }
      EXPECT_EQ(decided, c.decidesAt) << name;
      Hold('.');
      if (gameOver && decided >= 0) FinishTransition();
    }
  }
}

// The shot held in play does not decide the pause menu, on any row, nor
// does a button pressed in the pause's fade: a decide counts only when the
// button went down after the fade ended. Each case plays some frames,
// pauses with F on the last, then runs the menu frame by frame from each
// row, with the keys `Hold` holds. The menu's first 29 frames are the
// pause's fade, which takes no button. The pad's button repeats every 8
// frames in the menu and a direction holds the keys back as long, but a
// let-go and a new press count wherever they fall.
TEST_F(PlayMenusTest, ThePauseMenuDecidesOnlyOnAFreshPress) {
  const struct {
    const char* name;
    const char* play;
    std::string menu;
    int decidesAt;  // the menu's frame, or -1: no decision
  } cases[] = {
      {"held through", "ZZZZ", std::string(50, 'Z'), -1},
      {"held, let go after the fade, pressed", "ZZZZ", std::string(30, 'Z').append(".Z"), 31},
      {"let go in the fade, pressed after it", "ZZZZ", std::string("ZZ").append(30, '.').append("Z"), 32},
      {"let go in the fade, pressed in it, held", "ZZZZ", std::string("ZZ...").append(40, 'Z'), -1},
      {"not held at the pause, pressed in the fade, held", "ZZ..", std::string("..").append(40, 'Z'), -1},
      {"pressed on the fade's last frame, held", "ZZ..", std::string(28, '.').append(20, 'Z'), -1},
      {"pressed in the fade, let go as it ends, pressed", "ZZ..", std::string("..").append(27, 'Z').append(".Z"), 30},
      {"held, let go on the fade's last frame, pressed", "ZZZZ", std::string(28, 'Z').append(".Z"), 29},
      {"let go in the fade, pressed as it ends", "ZZZZ", std::string("ZZ").append(27, '.').append("Z"), 29},
      {"held, down pressed", "ZZZZ", std::string(30, 'Z').append("v").append(40, 'Z'), -1},
      {"held, up pressed, let go, pressed", "ZZZZ", std::string(30, 'Z').append("^").append(35, 'Z').append(".Z"), 67},
      // Down read on the fade's next frame holds the keys back 8 frames; the
      // let-go and the press in them count on the first frame read.
      {"held, down as it ends, let go and pressed unread", "ZZZZ", std::string(29, 'Z').append("v.").append(10, 'Z'), 37},
      {"pad held through", "JJJJ", std::string(60, 'J'), -1},
      {"pad held, let go, pressed", "JJJJ", std::string(41, 'J').append(8, '.').append("J"), 49},
      // The pad is read on the menu's frames 0, 8, ..., 24, then 32.
      {"pad held, let go and pressed unread", "JJJJ", std::string(30, 'J').append(".").append(10, 'J'), 32},
      // The key and the pad button that both decide have a latch each: the
      // one held into the pause eats no fresh press of the other.
      {"pad held, Z pressed after the fade", "JJJJ", std::string(30, 'J').append(10, 'K'), 32},
      {"Z held, the pad pressed after the fade", "ZZZZ", std::string(30, 'Z').append(10, 'K'), 30},
      {"pad and Z held through", "KKKK", std::string(50, 'K'), -1},
      {"pad held, Z pressed in the fade, held", "JJJJ", std::string(10, 'J').append(40, 'K'), -1},
      // The pad's last button (the latch's top bit), given decide.
      {"last pad button held through", "LLLL", std::string(60, 'L'), -1},
      {"last pad button held, let go, pressed", "LLLL", std::string(41, 'L').append(8, '.').append("L"), 49},
      {"last pad button held, Z pressed after the fade", "LLLL", std::string(30, 'L').append(10, 'Z'), 32},
  };
  g_ButtonMap[15] = 0;
  // Back in play through the game's own ways: the wipe ends, from the title
  // menu a stage starts, a pause ends with F once its fade is over, and a
  // pause's frames run out the menu's repeat delay.
  auto backInPlay = []() {
    Hold('.');
    FinishTransition();
    if (State() != 3) {
      g_GameState = GameState::StagePlay;
      StartStage();
    }
    g_PlayerAlive = 1;
    g_PlayerDate.position[1] = 600.0f;  // out of the field: the world stands
    g_ContinuesLeft = 2;                // and no menu of a fall shows
    if (g_Paused == 0) {
      Hold('F');
      UpdateFrame();
      Hold('.');
    }
    for (int f = 0; f < 40 && (f < 8 || g_PauseFade != 0); ++f) UpdateFrame();
    Hold('F');
    UpdateFrame();
    Hold('.');
    for (int f = 0; f < 40 && g_PauseFade != 0; ++f) UpdateFrame();
  };
  for (int row = 0; row < 3; ++row) {
    for (const auto& c : cases) {
      const std::string name = std::string(c.name) + ", row " + std::to_string(row);
      backInPlay();
      ASSERT_EQ(g_Paused, 0) << name;
      ASSERT_EQ(g_InputRepeatDelay, 0) << name;
      for (const char* k = c.play; *k != 0; ++k) {
        Hold(*k);
        if (k[1] == 0) g_KeyState[plat::key::F] = 0x80;
        UpdateFrame();
      }
      ASSERT_EQ(g_Paused, 1) << name;
      g_MenuCursor = row;
      int decided = -1;
      for (std::size_t f = 0; f < c.menu.size() && decided < 0; ++f) {
        Hold(c.menu[f]);
        UpdateFrame();
        if (g_Paused == 0 || State() != 3) decided = static_cast<int>(f);
      }
      EXPECT_EQ(decided, c.decidesAt) << name;
    }
  }
  backInPlay();
}

// The field stands unshaken behind the menu and time stands; the pause
// ended, both go on as they were: a shake under way keeps its frames, and a
// world that stood on that update (the slowed time of a special) stands.
TEST_F(PlayMenusTest, WhilePausedTheShakeAndTimeStandAndGoOnAfter) {
  for (const bool byReturn : {false, true}) {
    SCOPED_TRACE(byReturn ? "ended by RETURN" : "ended by the pause key");
    g_ShakeFrames = 10;
    g_ShakeOffsetX = 4;
    g_ShakeOffsetY = -3;
    g_TimeStep = 0;
    g_PlayerTimeStep = 1;
    g_ActionFlags->flags[6] = 1;
    TogglePause();
    ClearActionFlags();
    ASSERT_EQ(g_Paused, 1);
    PauseMenu();
    EXPECT_EQ(g_ShakeFrames, 10);
    EXPECT_EQ(g_ShakeOffsetX, 0);
    EXPECT_EQ(g_ShakeOffsetY, 0);
    EXPECT_EQ(g_TimeStep, 0);
    EXPECT_EQ(g_PlayerTimeStep, 0);
    // Its fade over; the cursor on RETURN.
    g_PauseFade = 0;
    g_MenuCursor = 0;
    if (byReturn) {
      Decide();
      PauseMenu();
    } else {
      g_ActionFlags->flags[6] = 1;
      TogglePause();
      ClearActionFlags();
    }
    ASSERT_EQ(g_Paused, 0);
    EXPECT_EQ(g_ShakeFrames, 10);
    EXPECT_EQ(g_TimeStep, 0);
    EXPECT_EQ(g_PlayerTimeStep, 1);
    g_PauseFade = 0;
  }
}

TEST_F(PlayMenusTest, PauseRetryRestartsTheRunFromStageOneBehindAWipe) {
  g_Paused = 1;
  g_MenuCursor = 1;
  g_RunContinues = 1;
  g_SceneryFlash = 1;
  g_SceneryFlashCounter = 40;
  Decide();
  PauseMenu();
  ExpectTransition(3, 3, 1);
  EXPECT_EQ(g_Stage, 1);
  EXPECT_EQ(g_RunContinues, 0);
  EXPECT_EQ(g_SceneryFlash, 0);
  EXPECT_EQ(g_SceneryFlashCounter, 0);
  EXPECT_EQ(g_AdvLoaded, 1);  // no novels: straight to the stage's pictures
  // The wipe loads the stage and hands over to a fresh stage 1.
  FinishTransition();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_StageFrame, 0);
  EXPECT_EQ(g_PlayerAlive, 1);
}

TEST_F(PlayMenusTest, PauseRetryInPracticeLoadsTheSameStageAgain) {
  g_PracticeMode = 1;
  g_Paused = 1;
  g_MenuCursor = 1;
  Decide();
  PauseMenu();
  ExpectTransition(3, 3, 1);
  EXPECT_EQ(g_Stage, 3);
  EXPECT_EQ(g_StgLoaded, 1);
  EXPECT_EQ(g_AdvLoaded, 0);
}

TEST_F(PlayMenusTest, PauseQuitGoesToTheTitleMenu) {
  g_Paused = 1;
  g_MenuCursor = 2;
  Decide();
  PauseMenu();
  ExpectTransition(3, 13, 0);
  FinishTransition();
  EXPECT_EQ(State(), 13);
  // At quality 3 without a wipe.
  g_GameState = GameState::StagePlay;
  g_QualityLevel = 3;
  g_Paused = 1;
  g_MenuCursor = 2;
  Decide();
  PauseMenu();
  EXPECT_EQ(State(), 13);
}

TEST_F(PlayMenusTest, ContinueWaitsForTheFallAndRevivesTheHeroine) {
  Downed(799.0f, 3);
  g_TimeStep = 1;
  Decide();
  StageEnd();
  EXPECT_EQ(g_ContinuesLeft, 3);
  EXPECT_EQ(g_TimeStep, 1);

  Downed(800.0f, 3);
  g_ShakeFrames = 5;
  StageEnd();  // the menu stands: no decision yet
  EXPECT_EQ(g_TimeStep, 0);
  EXPECT_EQ(g_ShakeFrames, 0);
  EXPECT_EQ(g_ContinuesLeft, 3);

  g_LifeCeiling = 137.5f;
  g_PlayerDate.score = 5000;
  g_ScoreMilestone = 6;
  g_BeatMilestone = 4;
  g_MenuCursor = 0;
  Decide();
  StageEnd();
  EXPECT_EQ(g_ContinuesLeft, 2);
  EXPECT_EQ(g_ContinueCount, 1);
  EXPECT_EQ(g_PlayerAlive, 1);
  EXPECT_EQ(g_TimeStep, 1);
  EXPECT_EQ(g_PlayerTimeStep, 1);
  EXPECT_EQ(g_LifeCeiling, 100.0f);
  EXPECT_EQ(g_ScoreMilestone, 1);
  EXPECT_EQ(g_BeatMilestone, 0);
  EXPECT_EQ(g_RunContinues, 1);  // the run goes on to the next stage
  EXPECT_EQ(g_PlayerDate.life, 100.0f);
  EXPECT_EQ(g_PlayerDate.position[0], -60.0f);  // flies in again
  EXPECT_EQ(g_PlayerDate.score, 0);             // and starts her score over
  EXPECT_EQ(State(), 3);
}

TEST_F(PlayMenusTest, TheFiftiethAndHundredthContinuesGrantTheirCards) {
  const struct {
    int usedBefore;
    int card;
  } cases[] = {{49, kCardContinuesA}, {99, kCardContinuesB}};
  for (const auto& c : cases) {
    for (ArcanaCard& card : g_ArcanaCards) card = ArcanaCard{card.index, 0, 0, 0};
    g_ContinueCount = c.usedBefore;
    Downed(800.0f, 1);
    g_MenuCursor = 0;
    Decide();
    StageEnd();
    EXPECT_EQ(g_ArcanaCards[static_cast<size_t>(c.card)].complete, 1) << c.usedBefore;
  }
}

TEST_F(PlayMenusTest, ContinueMenuRows) {
  // RETRY: a new run behind a wipe; in practice the same stage.
  Downed(800.0f, 2);
  g_MenuCursor = 1;
  Decide();
  StageEnd();
  ExpectTransition(3, 3, 1);
  EXPECT_EQ(g_Stage, 1);

  g_GameState = GameState::StagePlay;
  Downed(800.0f, 2);
  g_PracticeMode = 1;
  g_Stage = 4;
  g_MenuCursor = 1;
  Decide();
  StageEnd();
  ExpectTransition(3, 3, 1);
  EXPECT_EQ(g_Stage, 4);
  EXPECT_EQ(g_StgLoaded, 1);
  g_PracticeMode = 0;

  // REPLAY opens the save prompt with its sound, then saves once confirmed.
  g_GameState = GameState::StagePlay;
  Downed(800.0f, 2);
  g_MenuCursor = 2;
  Decide();
  StageEnd();
  EXPECT_EQ(g_Replay.promptMode, 1);
  EXPECT_EQ(g_SoundRequest[36], 1);
  ReplayPromptSetMode(2, g_Replay);
  Decide();
  StageEnd();
  EXPECT_EQ(g_Replay.promptMode, 3);
  EXPECT_EQ(g_Replay.savable, 0);  // saved under ./Replay
  EXPECT_EQ(AnyReplayExists(), 1);
  EXPECT_EQ(State(), 3);

  // QUIT: the title menu, once the prompt has gone (the menu takes no key
  // while it folds away and fades out, and its end puts the cursor on the
  // first row).
  g_MenuCursor = 3;
  Decide();
  StageEnd();
  EXPECT_EQ(State(), 3);
  for (int f = 0; f < 400 && g_Replay.promptMode != 0; ++f) StepReplaySavePrompt(g_Replay);
  EXPECT_EQ(g_MenuCursor, 0);
  g_MenuCursor = 3;
  Decide();
  StageEnd();
  ExpectTransition(3, 13, 0);
  FinishTransition();
  EXPECT_EQ(State(), 13);
}

// A replay whose heroine has fallen ends its playback at once, at the
// continue menu and at the game-over menu alike: no menu takes its input,
// and the wipe goes back to the replay list.
TEST_F(PlayMenusTest, AFallenReplayEndsWithoutAMenu) {
  const struct {
    const char* name;
    float y;
    int continues;
  } cases[] = {{"continue", 800.0f, 2}, {"game over", 500.0f, 0}};
  for (const auto& c : cases) {
    g_GameState = GameState::StagePlay;
    g_ReplayPlaying = 1;
    g_RunContinues = 1;
    g_ArcanaCardsLoaded = 1;
    g_GameOverCounter = 0;
    Downed(c.y, c.continues);
    g_MenuCursor = 0;
    Decide();
    StageEnd();
    EXPECT_EQ(g_RunContinues, 0) << c.name;
    EXPECT_EQ(g_ArcanaCardsLoaded, 0) << c.name;
    EXPECT_EQ(g_ContinuesLeft, c.continues) << c.name;
    EXPECT_EQ(g_PlayerAlive, 0) << c.name;
    EXPECT_EQ(g_GameOverCounter, 0) << c.name;
    ExpectTransition(3, 25, 0);
  }
  g_ReplayPlaying = 0;
}

TEST_F(PlayMenusTest, GameOverIgnoresInputWhileItFadesIn) {
  Downed(499.0f, 0);
  StageEnd();
  EXPECT_EQ(g_GameOverCounter, 0);
  Downed(500.0f, 0);
  StageEnd();
  EXPECT_EQ(g_GameOverCounter, 200);
  g_MenuCursor = 1;
  int frames = 0;
  while (g_GameOverCounter > 1) {
    Decide();
    StageEnd();
    ASSERT_EQ(State(), 3);
    StepGameOverFade(g_GameOverFade);  // the next frame's update counts down
    ++frames;
  }
  EXPECT_EQ(frames, 199);
  Decide();
  StageEnd();
  ExpectTransition(3, 13, 0);
  FinishTransition();
  EXPECT_EQ(State(), 13);
}

TEST_F(PlayMenusTest, GameOverRetryAndEnd) {
  // RETRY: a new run; in practice too, keeping the stage.
  g_PracticeMode = 1;
  g_Stage = 5;
  Downed(500.0f, 0);
  g_GameOverCounter = 1;
  g_MenuCursor = 0;
  Decide();
  StageEnd();
  ExpectTransition(3, 3, 1);
  EXPECT_EQ(g_Stage, 5);
  EXPECT_EQ(g_AdvLoaded, 1);
  EXPECT_EQ(g_StgLoaded, 0);

  // END: the system file is written and the game quits.
  g_GameState = GameState::StagePlay;
  g_PracticeMode = 0;
  g_GameOverCounter = 1;
  g_MenuCursor = 2;
  Decide();
  StageEnd();
  EXPECT_EQ(State(), 31);
  EXPECT_EQ(g_RankingNextState, 31);
  EXPECT_EQ(access("./system/system.bin", F_OK), 0);
}

}  // namespace
