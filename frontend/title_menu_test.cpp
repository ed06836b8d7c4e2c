/*
 * Checks the title menu in two ways: tables of rules, and one rendered frame compared with a
 * golden picture. The tables either call the look, counter and fade functions directly or put a
 * screen in place with Enter, send a command and read the globals back. TitleMenuRules resets
 * globals and cards before and after each of its tests, so their order does not matter.
 */
#include "frontend/title_menu.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"
#include "frontend/screen_style.h"
#include "frontend/screen_test_fixture.h"
#include "frontend/title_screen.h"
#include "platform/test_files.h"
#include "sound/sound_manager.h"

namespace {

class TitleMenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here ends SetUp, and gtest then skips the test body, so no card is saved outside
    // the scratch folder.
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    frontend_test::ClearCards();
    g_BgmOff = 1;
    g_HighestStage = 0;
    g_StageSelectUnlocked = 0;
    g_ReplayAvailable = 0;
  }
  void TearDown() override {
    // Clears requests a command may have made, so the next test does not start with them.
    for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
    g_HighestStage = 0;
    g_StageSelectUnlocked = 0;
    g_ReplayAvailable = 0;
    frontend_test::ClearCards();
    ResetGlobalsToInitialValues();
  }
  // Entering the title menu saves the cards.
  plat::test::ScratchFolder scratch_;
  void Enter(GameState s, int cursor, int counter) {
    // The menu is entered first, then the case's state is put in directly. Cursor and counter come
    // last, so the case's values stand whatever the state change left there.
    ChangeState(GameState::TitleMenu, cursor, 1);
    SetStateDirect(s);
    g_MenuCursor = cursor;
    g_StateCounter = counter;
  }
};

TEST_F(TitleMenuRules, ItemLooks) {
  const int menu = static_cast<int>(GameState::TitleMenu);
  const int stages = static_cast<int>(GameState::StageSelect);
  const struct {
    int item, state, cursor;
    bool locked;
    int variant;
    std::uint32_t colour;
  } cases[] = {
      {0, menu, 0, true, 2, WhiteAt(0.5f)},          // under the cursor
      {1, menu, 0, true, 1, WhiteAt(0.5f)},
      {2, menu, 0, true, 1, kLockedGrey},            // locked: grey, not faded
      {2, menu, 0, false, 1, WhiteAt(0.5f)},
      {2, menu, 2, false, 2, WhiteAt(0.5f)},
      {2, stages, 2, false, 1, WhiteAt(0.5f)},       // no highlight under a panel
      {0, stages, 0, true, 1, WhiteAt(0.5f)},
  };
  for (const auto& c : cases) {
    // The fade stays at 0.5, so a faded white shows apart from the locked grey, which ignores the
    // fade.
    const MenuItemLook look = TitleMenuItemLook(c.item, c.state, c.cursor, c.locked, 0.5f);
    EXPECT_EQ(look.variant, c.variant) << c.item << " " << c.state << " " << c.cursor;
    EXPECT_EQ(look.colour, c.colour) << c.item << " " << c.state << " " << c.cursor;
  }
  EXPECT_EQ(ExtraMenuItemLook(1, 0, false, 1.0f).colour, kLockedGrey);
  EXPECT_EQ(ExtraMenuItemLook(1, 1, false, 1.0f).variant, 2);
  // Fade 0 clears the alpha byte alone and leaves the white in place.
  EXPECT_EQ(ExtraMenuItemLook(2, 0, false, 0.0f).colour, 0x00FFFFFFu);
  EXPECT_EQ(StageItemColour(1.0f, false), 0xFFFFFFFFu);
  EXPECT_EQ(StageItemColour(1.0f, true), 0xFFFF3366u);
}

TEST_F(TitleMenuRules, CounterRunsTo50WaitsAndRunsOnFrom100) {
  const struct {
    // 50 and 99 are the ends of the wait: both stay, while 49 and 100 still move on.
    int before, after;
  } cases[] = {{0, 1}, {49, 50}, {50, 50}, {99, 99}, {100, 101}, {119, 120}};
  for (const auto& c : cases) {
    int counter = c.before;
    AdvanceTitleMenuCounter(counter);
    EXPECT_EQ(counter, c.after) << c.before;
  }
  EXPECT_FLOAT_EQ(TitleMenuFade(25), 0.5f);
  EXPECT_FLOAT_EQ(TitleMenuFade(50), 1.0f);
  float fade = 50.0f;
  AdvancePanelFade(fade);
  AdvancePanelFade(fade);
  EXPECT_FLOAT_EQ(fade, 51.0f);
}

// Up and down wrap over the items; a locked stage select is skipped.
TEST_F(TitleMenuRules, CursorTable) {
  // The three numbers after the state decide which items can be reached. With 3 stages offered and
  // the cursor on 2, down wraps to 0.
  const struct {
    GameState state;
    int highest, unlocked, replays;
    int cursor, counter;
    bool down;
    int after;
  } cases[] = {
      {GameState::TitleMenu, 0, 0, 0, 1, 50, true, 3},   // locked: 1 -> 3
      {GameState::TitleMenu, 0, 0, 0, 3, 50, false, 1},  // locked: 3 -> 1
      {GameState::TitleMenu, 2, 0, 0, 1, 50, true, 3},   // card missing: locked
      {GameState::TitleMenu, 0, 1, 0, 1, 50, true, 3},   // no stage reached: locked
      {GameState::TitleMenu, 2, 1, 0, 1, 50, true, 2},
      {GameState::TitleMenu, 2, 1, 0, 5, 50, true, 0},   // wraps
      {GameState::TitleMenu, 2, 1, 0, 0, 50, false, 5},
      {GameState::TitleMenu, 2, 1, 0, 0, 99, true, 1},
      {GameState::TitleMenu, 2, 1, 0, 0, 100, true, 0},  // decided: no move
      {GameState::StageSelect, 1, 1, 0, 0, 50, true, 0}, // one stage offered
      {GameState::StageSelect, 3, 1, 0, 2, 50, true, 0},
      {GameState::StageSelect, 3, 1, 0, 0, 50, false, 2},
      {GameState::ExtraMenu, 0, 0, 0, 0, 50, true, 2},   // no replay: skipped
      {GameState::ExtraMenu, 0, 0, 0, 2, 50, false, 0},
      {GameState::ExtraMenu, 0, 0, 1, 0, 50, true, 1},
  };
  for (const auto& c : cases) {
    g_HighestStage = c.highest;
    g_StageSelectUnlocked = c.unlocked;
    g_ReplayAvailable = c.replays;
    Enter(c.state, c.cursor, c.counter);
    if (c.down) {
      OnCommandDown();
    } else {
      OnCommandUp();
    }
    EXPECT_EQ(g_MenuCursor, c.after) << static_cast<int>(c.state) << " cursor " << c.cursor
                                     << (c.down ? " down" : " up");
  }
  g_HighestStage = 9;  // a value read from a damaged file
  EXPECT_EQ(StagesOffered(), 6);
  g_HighestStage = -2;
  EXPECT_EQ(StagesOffered(), 0);
  EXPECT_TRUE(StageSelectLocked());
}

// Decisions count only while the counter is 46..99 on the menu, and on
// the panels once they have faded in past 45.
TEST_F(TitleMenuRules, DecisionWindows) {
  // The panel value is g_MenuFade when the command comes. Codes 0 and 1 decide in these rows,
  // while 2 on a panel goes back to the title menu.
  const struct {
    GameState state;
    int cursor, counter;
    float panel;
    std::uint8_t code;
    GameState stateAfter;
    int counterAfter;
  } cases[] = {
      {GameState::TitleMenu, 0, 45, 0, 0, GameState::TitleMenu, 45},
      {GameState::TitleMenu, 0, 46, 0, 0, GameState::TitleMenu, 100},
      {GameState::TitleMenu, 0, 100, 0, 0, GameState::TitleMenu, 100},
      {GameState::TitleMenu, 3, 60, 0, 0, GameState::ExtraMenu, 60},
      {GameState::TitleMenu, 2, 60, 0, 0, GameState::StageSelect, 60},
      {GameState::StageSelect, 0, 60, 45, 0, GameState::StageSelect, 60},
      {GameState::StageSelect, 0, 60, 46, 1, GameState::StageSelect, 100},
      {GameState::StageSelect, 0, 60, 46, 2, GameState::TitleMenu, 60},
      {GameState::ExtraMenu, 0, 60, 51, 0, GameState::ExtraMenu, 100},
      {GameState::ExtraMenu, 0, 60, 51, 2, GameState::TitleMenu, 60},
  };
  for (const auto& c : cases) {
    // Makes StageSelectLocked false, which the row that opens the stage select relies on.
    g_HighestStage = 3;
    g_StageSelectUnlocked = 1;
    Enter(c.state, c.cursor, c.counter);
    g_MenuFade = c.panel;
    // OnCommandButton takes a pointer, so the code is copied out of the const row.
    std::uint8_t code = c.code;
    OnCommandButton(&code);
    EXPECT_EQ(g_GameState, c.stateAfter) << static_cast<int>(c.state) << " at " << c.counter;
    // The counter tells a decision from a move between screens: a decision sets 100, while opening
    // or closing a panel leaves it at 60.
    EXPECT_EQ(g_StateCounter, c.counterAfter) << static_cast<int>(c.state) << " at " << c.counter;
  }
}

using TitleMenuFrame = frontend_test::ScreenTest;

// The title menu settled (counter 50) with the cursor on the second item
// and the stage select still locked.
TEST_F(TitleMenuFrame, GoldenAtFrame50) {
  g_BgmOff = 1;
  ChangeState(GameState::TitleMenu, 1, 1);
  // At 50 the items are fully faded in and the counter holds, so a timer step would not change it.
  g_StateCounter = 50;
  // The effect turns as it is drawn, so a fixed start gives the golden picture one known angle.
  g_TitleEffectAngle = 0.0f;
  Render();
  EXPECT_EQ(g_StateCounter, 50);
  ExpectGolden("title_menu_50");
}

}  // namespace
