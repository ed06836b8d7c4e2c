// The ranking's name entry and view and the replay select as a player
// drives them: the commands, and where each screen leads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"
#include "core/trig_table.h"
#include "flow/game_state_machine.h"
#include "flow/ranking_flow.h"
#include "flow/replay_flow.h"
#include "flow/transition.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "stage/stage_start.h"
#include "world/task_pools.h"

namespace {

class RecordScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    ClearCommandRecords();
    g_BgmOff = g_VoiceOff = g_SoundEffectsOff = 1;
    g_QualityLevel = 3;  // screens change without a transition
    InitRanking();
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& box) { messages_.push_back(box.text); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    // A test that quit ends as the program does after its quit: the loaders
    // the quit cancelled have ended.
    WaitForLoaderThreads();
    g_ReplayPlaying = 0;
    g_Replay.headers.clear();
    g_Replay.files.clear();
    g_Replay.headerCount = 0;
    g_PlayerDate = PlayerDate();
    DestroyAllPools();
    FreeTrigTables();
    InitRanking();
    ResetGlobalsToInitialValues();
  }
  static void Press(std::uint8_t code) { OnCommandButton(&code); }
  static int State() { return CurrentState(); }
  // A game's end that ranks at row 0 of heroine 1's first table.
  static void RankedEntry() {
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    g_Difficulty = 2;
    g_PlayerDate.scoreBillions = 1;
    ASSERT_EQ(InsertRankingScore(), 1);
    ASSERT_EQ(g_RankingNewRow, 0);
    ChangeState(GameState::RankingEntry, 0, 1);
  }
  static void SaveReplayOf(int heroine, int difficulty, const char* name) {
    SelectedHeroine() = heroine;
    SelectedArsMagnaVariant() = 0;
    g_Difficulty = difficulty;
    g_Stage = 1;
    g_ControlType = 2;
    RestartReplayRecorder(42);
    ClearCommandRecords();
    RecordReplayFrame(g_Replay);
    std::memcpy(g_Replay.header.name, name, 4);
    ASSERT_TRUE(SaveReplay(g_Replay));
  }
  plat::test::ScratchFolder scratch_;
  std::vector<std::string> messages_;
};

// Up and down step the letter with wrap-around, left and right the column
// (the entry starts on the middle one), the cursor then taking the letter
// already there; the frame update writes the cursor's letter into the name.
TEST_F(RecordScreensTest, NameEntryCursor) {
  RankedEntry();
  ASSERT_EQ(g_MenuColumn, 1);
  OnCommandUp();
  EXPECT_EQ(g_MenuCursor, 25);
  UpdateFrame();
  EXPECT_STREQ(g_RankingTable[0].name, "AZA");
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 2);
  EXPECT_EQ(g_MenuCursor, 0);  // the A there
  OnCommandDown();
  OnCommandDown();
  UpdateFrame();
  EXPECT_STREQ(g_RankingTable[0].name, "AZC");
  OnCommandRight();
  EXPECT_EQ(g_MenuColumn, 0);
  EXPECT_EQ(g_MenuCursor, 0);
  OnCommandLeft();
  OnCommandLeft();
  EXPECT_EQ(g_MenuColumn, 1);
  EXPECT_EQ(g_MenuCursor, 25);  // back on the Z
  OnCommandDown();
  UpdateFrame();
  EXPECT_STREQ(g_RankingTable[0].name, "AAC");
}

// Decide is taken only from the 60th frame of the entry; then the table is
// saved and the game goes where its end chose.
TEST_F(RecordScreensTest, NameEntryEndsAfterSixtyFramesAndSaves) {
  RankedEntry();
  g_RankingNextState = 13;
  for (int f = 0; f < 59; ++f) UpdateFrame();
  Press(0);
  EXPECT_EQ(State(), 22);
  EXPECT_FALSE(std::filesystem::exists(kRankingFilePath));
  UpdateFrame();
  Press(2);  // only decide ends it
  EXPECT_EQ(State(), 22);
  Press(0);
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(g_Stage, 1);
  RankingTable saved = DefaultRankingTable(0);
  g_SaveData.LoadRanking(0, 1, saved.data(), 1);
  EXPECT_EQ(saved[0].billions, 1u);
  EXPECT_STREQ(saved[0].name, "AAA");
}

TEST_F(RecordScreensTest, NameEntryLeadsWhereTheGameChose) {
  struct Case {
    int next;
    int state;
  } const cases[] = {{13, 13}, {28, 28}, {31, 31}, {20, 20}};
  for (const Case& c : cases) {
    std::filesystem::remove(kRankingFilePath);
    g_RankingTable = DefaultRankingTable(0);
    RankedEntry();
    g_RankingNextState = c.next;
    g_StateCounter = 60;
    Press(0);
    EXPECT_EQ(State(), c.state) << c.next;
  }
}

// The view goes back to the title menu on decide, cancel and the others,
// its cursor on the first item, and writes nothing.
TEST_F(RecordScreensTest, ViewReturnsToTheTitleMenu) {
  for (std::uint8_t code : {0, 1, 2, 3, 6}) {
    ChangeState(GameState::RankingView, 0, 1);
    Press(code);
    EXPECT_EQ(State(), 13) << int{code};
    EXPECT_EQ(g_MenuCursor, 0) << int{code};
  }
  ChangeState(GameState::RankingView, 0, 1);
  Press(4);
  EXPECT_EQ(State(), 23);
  EXPECT_FALSE(std::filesystem::exists(kRankingFilePath));
}

// An empty list (its files unreadable) takes no cursor move and no decide;
// cancel still leaves.
TEST_F(RecordScreensTest, EmptyReplayListIgnoresTheCursorAndDecide) {
  plat::test::WriteFileBytes(std::string(kReplayFolder) + "/BAD.rpy", {1, 2, 3});
  ASSERT_EQ(AnyReplayExists(), 1);
  ListReplays(g_Replay);
  ChangeState(GameState::ReplaySelect, 0, 1);
  ASSERT_EQ(g_Replay.headerCount, 0);
  OnCommandDown();
  OnCommandUp();
  EXPECT_EQ(g_MenuCursor, 0);
  EXPECT_EQ(g_SoundRequest[5], 0);
  Press(0);
  EXPECT_EQ(State(), 25);
  EXPECT_TRUE(messages_.empty());
  Press(2);
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(g_ReplayPlaying, 0);
}

// Choosing a replay starts a no-novel game from stage 1 with the replay's
// settings; the player's own are kept for afterwards.
TEST_F(RecordScreensTest, ChosenReplayStartsAtTheStageTitle) {
  SaveReplayOf(3, 4, "AAB");
  SaveReplayOf(2, 3, "AAC");
  ListReplays(g_Replay);
  ChangeState(GameState::ReplaySelect, 0, 1);
  ASSERT_EQ(g_Replay.headerCount, 2);
  OnCommandDown();
  OnCommandDown();
  EXPECT_EQ(g_MenuCursor, 0);  // wrapped
  OnCommandUp();
  g_ControlType = 0;
  g_Stage = 4;
  g_PracticeMode = 1;
  Press(0);
  EXPECT_EQ(State(), 20);
  EXPECT_EQ(SelectedHeroine(), 2);
  EXPECT_EQ(g_Difficulty, 3);
  EXPECT_EQ(g_ControlType, 2);
  EXPECT_EQ(g_Replay.savedControlType, 0);
  EXPECT_EQ(g_Stage, 1);
  EXPECT_EQ(g_NoNovelMode, 1);
  EXPECT_EQ(g_PracticeMode, 0);
  EXPECT_EQ(g_ReplayPlaying, 1);
  EXPECT_EQ(g_Replay.seed, 42);
  EXPECT_EQ(g_Replay.frames.size(), 1u);
}

// Watching a replay changes none of the player's own values, whichever way
// it is left: a quit in the middle of it (Esc, the close box, SIGTERM)
// saves the player's, not the replay's.
TEST_F(RecordScreensTest, AQuitDuringAReplaySavesThePlayersOwnValues) {
  SaveReplayOf(2, 3, "AAB");  // recorded with control type 2
  ListReplays(g_Replay);
  ChangeState(GameState::ReplaySelect, 0, 1);
  g_ControlType = 0;
  g_HighestStage = 3;
  g_HiScore = 5000;
  g_HiScoreBillions = 0;
  Press(0);
  ASSERT_EQ(g_ControlType, 2);
  // The playback outscores the player and goes further.
  g_HiScore = 90000;
  g_HiScoreBillions = 1;
  g_HighestStage = 6;
  g_QuitRequested = 1;
  UpdateFrame();
  ASSERT_EQ(State(), 32);
  SaveData saved;
  saved.LoadSystemFile();
  EXPECT_EQ(saved.settings[SaveData::kControlType], 0);
  EXPECT_EQ(saved.settings[SaveData::kHiScore], 5000);
  EXPECT_EQ(saved.settings[SaveData::kHiScoreBillions], 0);
  EXPECT_EQ(g_HighestStage, 3);
}

// Chosen and left again: a later choice still holds the player's values,
// and the end of its playback gives those back.
TEST_F(RecordScreensTest, EveryPlaybackGivesBackThePlayersOwnValues) {
  SaveReplayOf(2, 3, "AAB");
  ListReplays(g_Replay);
  g_ControlType = 1;
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));
  ApplyReplaySettings(g_Replay);
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));  // chosen again before an end
  ApplyReplaySettings(g_Replay);
  g_ReplayPlaying = 1;
  g_RunContinues = 0;
  ResetStageTasks();
  EXPECT_EQ(g_ControlType, 1);
  g_ControlType = 0;  // the player's own choice, later
  g_QuitRequested = 1;
  UpdateFrame();
  SaveData saved;
  saved.LoadSystemFile();
  EXPECT_EQ(saved.settings[SaveData::kControlType], 0);
}

// A listed file that went bad is refused with the message; the list stays.
TEST_F(RecordScreensTest, UnplayableReplayIsReportedAndTheListStays) {
  SaveReplayOf(1, 1, "ABC");
  ListReplays(g_Replay);
  ChangeState(GameState::ReplaySelect, 0, 1);
  plat::test::WriteFileBytes(std::string(kReplayFolder) + "/" + g_Replay.files[0], {0});
  Press(1);
  EXPECT_EQ(State(), 25);
  // Shown in UTF-8 (the game keeps its texts in cp932).
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           reinterpret_cast<const char*>(u8"リプレイファイルが存在していません。選択画面に戻ります")}));
}

TEST_F(RecordScreensTest, EndOfPlaybackReturnsToTheList) {
  SaveReplayOf(1, 1, "ABC");
  ListReplays(g_Replay);
  g_ReplayCollects = 1;
  g_Replay.listFirst = 5;
  g_GameState = GameState::StagePlay;
  ReturnFromReplaySave();
  EXPECT_EQ(State(), 25);
  EXPECT_EQ(g_ReplayPlaying, 1);
  EXPECT_EQ(g_ReplayCollects, 0);
  EXPECT_EQ(g_Replay.listFirst, 1);
  EXPECT_EQ(g_Replay.headerCount, 1);
  LeaveReplaySelect();
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(g_MenuCursor, 0);
  EXPECT_EQ(g_ReplayPlaying, 0);
  EXPECT_EQ(g_Replay.headerCount, 0);
}

// The ranking view, the card gallery and the replay list, each opened from
// the extra menu, go back to the title menu with its cursor on the first
// item: at once at quality level 3, else at the end of a wipe whose target
// is that item.
TEST_F(RecordScreensTest, TheExtraScreensReturnToTheTitleMenusFirstItem) {
  struct Screen {
    const char* name;
    GameState state;
    int column;
  } const screens[] = {{"ranking view", GameState::RankingView, 1},
                       {"card gallery", GameState::ArcanaGallery, 0},
                       {"replay list", GameState::ReplaySelect, 1}};
  for (int quality : {3, 0}) {
    g_QualityLevel = quality;
    for (const Screen& s : screens) {
      SCOPED_TRACE(std::string(s.name) + " at quality " + std::to_string(quality));
      if (s.state == GameState::ReplaySelect) ListReplays(g_Replay);
      ChangeState(static_cast<std::int8_t>(s.state), 0, s.column);
      g_MenuCursor = 2;  // the screen's own cursor somewhere
      Press(2);
      if (quality != 3) {
        ASSERT_EQ(State(), 29);
        EXPECT_EQ(g_Transition.targetState, 13);
        EXPECT_EQ(g_Transition.targetCursor, 0);
        for (int f = 0; f < 400 && State() == 29; ++f) UpdateFrame();
      }
      EXPECT_EQ(State(), 13);
      EXPECT_EQ(g_MenuCursor, 0);
    }
  }
}

}  // namespace
