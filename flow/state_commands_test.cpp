/*
 * Drives the menu and play commands by setting globals by hand, calling OnCommandUp, Down, Left,
 * Right or OnCommandButton, and reading the globals back. No frame runs between presses, so a
 * counter changes only when a press sets it. Expectations are tables of cases or the list of
 * cursor values that a series of presses visits. The fixture resets the globals before each test,
 * but inside one test, state carries over from one Enter to the next.
 */
#include "core/state_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_input.h"
#include "core/globals.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "frontend/difficulty_select.h"
#include "frontend/title_menu.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "world/player_date.h"

namespace {

using plat::test::ScratchFolder;

class StateCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    g_BgmOff = 1;
    g_VoiceOff = 1;
    ClearCommandRecords();
    g_Paused = 0;
    g_PauseFade = 0;
    g_ReplayPlaying = 0;
    g_ControlType = 0;
    g_MenuFade = 0.0f;
    g_StartAtBoss = 0;
    g_HighestStage = 0;
    g_StageSelectUnlocked = 0;
    g_ReplayAvailable = 0;
    // The range of difficulties depends on which cards are complete, so each test starts with
    // none.
    for (ArcanaCard& c : g_ArcanaCards) c.complete = 0;
  }
  // Writes the state and cursor directly instead of going through ChangeState. Counters, phases
  // and fades keep their values, so a test sets those it depends on itself.
  static void Enter(GameState s, int cursor = 0) {
    g_GameState = s;
    g_MenuCursor = cursor;
  }
  static void Press(uint8_t code) { OnCommandButton(&code); }
  // Cursor positions visited by `n` presses of up (-1) or down (+1).
  static std::vector<int> Walk(int step, int n) {
    // The cursor is noted after each press, so a press that moves nothing shows up as a repeated
    // value.
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      if (step < 0) {
        OnCommandUp();
      } else {
        OnCommandDown();
      }
      seen.push_back(g_MenuCursor);
    }
    return seen;
  }
  static int State() { return static_cast<int>(g_GameState); }
  ScratchFolder scratch_;
};

// Row 0 is accepted only while the counter is 46 to 99, and accepting it just moves the counter to
// 100: 45 stays 45, 46 becomes 100, 150 stays 150. The state remains 13 in each case, since the
// press itself does not leave the menu.
TEST_F(StateCommandsTest, TitleMenuDecisionsOnlyFromCounter46To99) {
  struct Case {
    int counter;
    int expectCounter;
  } const cases[] = {{0, 0}, {45, 45}, {46, 100}, {99, 100}, {100, 100}, {150, 150}};
  for (const Case& c : cases) {
    Enter(GameState::TitleMenu, 0);
    g_StateCounter = c.counter;
    Press(0);
    EXPECT_EQ(g_StateCounter, c.expectCounter) << c.counter;
    EXPECT_EQ(State(), 13);
  }
  // Row 2 opens the stage select over the menu, row 3 the extra menu.
  Enter(GameState::TitleMenu, 2);
  g_StateCounter = 50;
  // Unlike row 0, this row changes the state at once and leaves the counter at 50.
  Press(0);
  EXPECT_EQ(State(), 14);
  EXPECT_EQ(g_StateCounter, 50);
  Enter(GameState::TitleMenu, 3);
  g_StateCounter = 50;
  Press(1);
  EXPECT_EQ(State(), 15);
}

TEST_F(StateCommandsTest, TitleMenuSkipsStageSelectWhileLocked) {
  Enter(GameState::TitleMenu, 0);
  // Row 2 is stepped over in both directions: down goes from 1 to 3 and wraps from 5 to 0. The
  // upward walk starts from row 1, where this one ended.
  EXPECT_EQ(Walk(+1, 6), (std::vector<int>{1, 3, 4, 5, 0, 1}));
  EXPECT_EQ(Walk(-1, 3), (std::vector<int>{0, 5, 4}));
  g_HighestStage = 2;
  g_StageSelectUnlocked = 1;
  Enter(GameState::TitleMenu, 0);
  EXPECT_EQ(Walk(+1, 3), (std::vector<int>{1, 2, 3}));
  // The cursor does not move once the menu has decided.
  g_StateCounter = 100;
  EXPECT_EQ(Walk(+1, 1), (std::vector<int>{3}));
}

// The cursor wraps within g_HighestStage rows. With one stage both directions wrap back to 0; with
// three, up from 0 gives 2 and then 1.
TEST_F(StateCommandsTest, StageSelectWithOneStageKeepsTheCursorAtZero) {
  g_HighestStage = 1;
  Enter(GameState::StageSelect, 0);
  EXPECT_EQ(Walk(+1, 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(Walk(-1, 2), (std::vector<int>{0, 0}));
  g_HighestStage = 3;
  EXPECT_EQ(Walk(-1, 2), (std::vector<int>{2, 1}));
  // Choosing needs the panel faded in.
  g_MenuFade = 40.0f;
  Press(0);
  EXPECT_EQ(g_StateCounter, 0);
  g_MenuFade = 46.0f;
  Press(0);
  EXPECT_EQ(g_StateCounter, 100);
  // The walk above left the cursor on 1, and the stage is the cursor plus one.
  EXPECT_EQ(g_Stage, 2);
}

// The rows run from 2 to 13. Control type 1 has all twelve, so twelve presses end back on 2; the
// other types miss row 10, so the same twelve presses wrap one press earlier and end on 3.
TEST_F(StateCommandsTest, ConfigNeverRestsOnRowTenUnlessControlTypeOne) {
  for (int type = 0; type < 3; ++type) {
    g_ControlType = type;
    Enter(GameState::Config, 2);
    const std::vector<int> down = Walk(+1, 12);
    const std::vector<int> expected =
        type == 1 ? std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2}
                  : std::vector<int>{3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 2, 3};
    EXPECT_EQ(down, expected) << "type " << type;
    Enter(GameState::Config, 11);
    EXPECT_EQ(Walk(-1, 1)[0], type == 1 ? 10 : 9) << "type " << type;
  }
}

TEST_F(StateCommandsTest, ConfigControlTypeAndVolumeRows) {
  Enter(GameState::Config, 5);
  g_ControlType = 0;
  std::vector<int> right;
  for (int i = 0; i < 3; ++i) {
    OnCommandRight();
    right.push_back(g_ControlType);
  }
  EXPECT_EQ(right, (std::vector<int>{1, 2, 0}));
  std::vector<int> left;
  for (int i = 0; i < 3; ++i) {
    OnCommandLeft();
    left.push_back(g_ControlType);
  }
  EXPECT_EQ(left, (std::vector<int>{2, 1, 0}));
  Enter(GameState::Config, 2);
  // Left raises the volume and right lowers it: 97 goes up to 100, and 3 goes down to 0.
  g_BgmVolume = 97;
  OnCommandLeft();
  EXPECT_EQ(g_BgmVolume, 100);
  g_BgmVolume = 3;
  OnCommandRight();
  EXPECT_EQ(g_BgmVolume, 0);
}

TEST_F(StateCommandsTest, PauseCursorSkipsEntryOneDuringAReplay) {
  Enter(GameState::StagePlay, 0);
  g_Paused = 1;
  EXPECT_EQ(Walk(+1, 3), (std::vector<int>{1, 2, 0}));
  // The replay flag is set while the cursor is on 0, so the next press down lands on 2 instead of
  // 1.
  g_ReplayPlaying = 1;
  EXPECT_EQ(Walk(+1, 3), (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(Walk(-1, 2), (std::vector<int>{0, 2}));
}

TEST_F(StateCommandsTest, ContinueMenuSkipsTheReplayRowUnlessSavingIsOffered) {
  Enter(GameState::BossBattle, 0);
  g_PlayerAlive = 0;
  g_PlayerDate.position[1] = 800.0f;  // fallen: the continue menu shows
  // With continues left, the rows are 0, 1 and 3. With none left and the game-over counter at 1,
  // they are 0, 1 and 2.
  g_ContinuesLeft = 2;
  EXPECT_EQ(Walk(+1, 4), (std::vector<int>{1, 3, 0, 1}));
  EXPECT_EQ(Walk(-1, 2), (std::vector<int>{0, 3}));
  g_ContinuesLeft = 0;
  g_GameOverCounter = 1;  // the game-over menu has faded in
  Enter(GameState::BossBattle, 0);
  EXPECT_EQ(Walk(+1, 3), (std::vector<int>{1, 2, 0}));
}

// Before the menu after the fall shows, up and down move nothing: the
// continue menu while she falls, the game-over menu while it fades in.
TEST_F(StateCommandsTest, TheMenuAfterTheFallTakesNoStepBeforeItShows) {
  // Each case misses one condition. With continues left, 799 is just short of the 800 at which the
  // test above moves the cursor. With none left, a height of 499 fails even with the counter at 1,
  // and a height of 600 fails with the counter at 0, 2 or 200.
  struct Case {
    int continues;
    float y;
    int counter;
  } const cases[] = {{2, 799.0f, 0}, {2, 300.0f, 0}, {0, 499.0f, 1}, {0, 600.0f, 0}, {0, 600.0f, 200}, {0, 600.0f, 2}};
  for (const Case& c : cases) {
    Enter(GameState::StagePlay, 0);
    g_PlayerAlive = 0;
    g_ContinuesLeft = c.continues;
    g_PlayerDate.position[1] = c.y;
    g_GameOverCounter = c.counter;
    EXPECT_EQ(Walk(+1, 2), (std::vector<int>{0, 0})) << c.continues << " " << c.y << " " << c.counter;
  }
}

TEST_F(StateCommandsTest, DifficultyRangeGrowsWithTheCards) {
  // Up from row 0 wraps to the last row, which makes the highest open difficulty readable from the
  // cursor. One complete card is enough: card 9 alone opens row 3 without any card that opens row
  // 2, and card 33 opens nothing.
  struct Case {
    int card;  // -1: none complete
    int max;
  } const cases[] = {{-1, 1}, {2, 2}, {17, 2}, {32, 2}, {9, 3}, {19, 3}, {35, 3}, {33, 1}};
  for (const Case& c : cases) {
    for (ArcanaCard& card : g_ArcanaCards) card.complete = 0;
    if (c.card >= 0) g_ArcanaCards[static_cast<size_t>(c.card)].complete = 1;
    Enter(GameState::DifficultySelect, 0);
    g_SelectPhase = 3;
    OnCommandUp();
    EXPECT_EQ(g_MenuCursor, c.max) << "card " << c.card;
  }
}

TEST_F(StateCommandsTest, DifficultyChoiceWaitsForTheTwentiethFrameOfItsStep) {
  Enter(GameState::DifficultySelect, 2);
  g_SelectPhase = 3;
  g_ScreenStepFrame = 19;
  Press(0);
  EXPECT_EQ(g_SelectPhase, 3);
  g_ScreenStepFrame = 20;
  Press(0);
  EXPECT_EQ(g_SelectPhase, 4);
  // The difficulty is the cursor plus one, so row 2 gives 3.
  EXPECT_EQ(g_Difficulty, 3);
}

TEST_F(StateCommandsTest, RankingTablesCycleByHeroineAndSpecial) {
  Enter(GameState::RankingView, 0);
  g_RankingHeroine = 0;
  g_RankingType = 1;
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    OnCommandRight();
    // Packs both values into one number, heroine in the tens and type in the ones: heroine 2 with
    // type 1 reads 21. Type goes from 1 to 0 before the heroine advances, and after 20 the cycle
    // returns to heroine 0, type 1.
    seen.push_back(g_RankingHeroine * 10 + g_RankingType);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 11, 10, 21, 20, 1}));
  OnCommandLeft();
  EXPECT_EQ(g_RankingHeroine * 10 + g_RankingType, 20);
}

// Music names the manager was asked to read while a test ran.
std::vector<std::string> g_RequestedMusic;
// Returning false reports the read as failed, so no music data is supplied and only the requested
// name is kept.
bool RecordMusicRequest(const char*, const char* name, std::vector<std::uint8_t>*) {
  g_RequestedMusic.push_back(name);
  return false;
}

TEST_F(StateCommandsTest, EveryButtonSkipsTheLogoIntoTheTitleWithItsMusic) {
  // The fixture turns music off; it has to be on here for the title's track to be requested.
  g_BgmOff = 0;
  g_SoundManager.SetFileReader(RecordMusicRequest);
  for (uint8_t code : {0, 1, 2, 7}) {
    // Emptied for each button, so the comparison below also proves that one press makes exactly
    // one request.
    g_RequestedMusic.clear();
    Enter(GameState::OpeningLogo);
    Press(code);
    EXPECT_EQ(State(), 12) << int(code);
    EXPECT_EQ(g_StateCounter, 300) << int(code);
    EXPECT_EQ(g_RequestedMusic, std::vector<std::string>{"TITLE.ogg"}) << int(code);
  }
  // The reader is not among the things SetUp restores by name, so it is taken out here before
  // other tests use the shared sound manager.
  g_SoundManager.StopBgm();
  g_SoundManager.SetFileReader(nullptr);
  g_BgmOff = 1;
}

TEST_F(StateCommandsTest, OpeningLogoAndTitleButtons) {
  Enter(GameState::Title);
  // A press jumps to the next mark: anything below 300 goes to 300, and 300 to 309 goes to 310.
  // From 310 on, presses change nothing.
  const int counters[][2] = {{0, 300}, {299, 300}, {300, 310}, {309, 310}, {310, 310}, {400, 400}};
  for (const auto& c : counters) {
    g_StateCounter = c[0];
    Press(0);
    EXPECT_EQ(g_StateCounter, c[1]) << c[0];
  }
}

TEST_F(StateCommandsTest, StageResultSkips) {
  Enter(GameState::StageResult);
  // The first skip goes to 5000. Presses at 5000 and 5045 are then ignored, and from 5046 a press
  // jumps to 10000, so a quick second press cannot skip both parts.
  const int counters[][2] = {{0, 5000}, {4999, 5000}, {5000, 5000}, {5045, 5045}, {5046, 10000}};
  for (const auto& c : counters) {
    g_StateCounter = c[0];
    Press(0);
    EXPECT_EQ(g_StateCounter, c[1]) << c[0];
  }
}

TEST_F(StateCommandsTest, PlayButtonsIgnoredWhilePauseFades) {
  Enter(GameState::StagePlay);
  // Any press during the fade must leave the action flags alone. Once the fade is 0, the button
  // code is the index of the flag that is set.
  g_PauseFade = 12;
  Press(0);
  EXPECT_EQ(g_ActionFlags->flags[0], 0);
  g_PauseFade = 0;
  Press(6);
  EXPECT_EQ(g_ActionFlags->flags[6], 1);
}

TEST_F(StateCommandsTest, CharacterSelectBackStartsATransitionToTheTitleMenu) {
  Enter(GameState::CharacterSelect);
  g_ScreenPhase = 3;
  Press(2);
  // State 29 is the transition itself; the title menu is only recorded as its target.
  EXPECT_EQ(State(), 29);
  EXPECT_EQ(g_Transition.fromState, 17);
  EXPECT_EQ(g_Transition.targetState, 13);
  EXPECT_EQ(g_Transition.loading, 0);
  // At quality 3 it changes state directly.
  Enter(GameState::CharacterSelect);
  g_QualityLevel = 3;
  g_ScreenPhase = 3;
  Press(2);
  EXPECT_EQ(State(), 13);
}

}  // namespace
