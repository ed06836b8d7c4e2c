// The ranking's name entry and view and the replay select as a player
// drives them: the commands, and where each screen leads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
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
#include "testing/read_fault.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "stage/stage_start.h"
#include "world/task_pools.h"

namespace {

using plat::test::Bytes;

// What the player is told of a ranking page that cannot be read, and of an
// entry that cannot be saved (in UTF-8, as the boxes are shown).
const std::string kRankingUnreadText =
    reinterpret_cast<const char*>(u8"ランキングデータ(system/ranking.bin)を読み込めませんでした");
const std::string kRankingUnsavedText = reinterpret_cast<const char*>(u8"ランキングデータの作成に失敗しました");

// A ranking.bin whose every page is its own: row k of table t is named
// with the letters t, k and Z, and scores above every built-in row.
Bytes RankingFileOfOwnPages() {
  Bytes file(kRankingFileBytes);
  for (int t = 0; t < kRankingTableCount; ++t) {
    RankingTable table = DefaultRankingTable(1700000000);
    for (int k = 0; k < kRankingRows; ++k) {
      RankingEntry& e = table[static_cast<std::size_t>(k)];
      e.score = static_cast<std::uint32_t>(60000000 - 1000000 * k + t);
      const char name[4] = {static_cast<char>('A' + t), static_cast<char>('A' + k), 'Z', 0};
      std::memcpy(e.name, name, 4);
    }
    EncodeRankingTable(table, file.data() + static_cast<std::size_t>(t) * kRankingTableBytes);
  }
  return file;
}

std::vector<std::string> NamesOnShow() {
  std::vector<std::string> names;
  for (const RankingEntry& e : g_RankingTable) names.emplace_back(e.name, 3);
  return names;
}

// The names table t of RankingFileOfOwnPages holds.
std::vector<std::string> OwnRankingNames(int t) {
  std::vector<std::string> names;
  for (int k = 0; k < kRankingRows; ++k) names.push_back({static_cast<char>('A' + t), static_cast<char>('A' + k), 'Z'});
  return names;
}

// The built-in table: its scores and names from row `from` on, shown from
// row `at` on.
void ExpectBuiltInRanking(int from = 0, int at = 0) {
  const RankingTable builtIn = DefaultRankingTable(0);
  for (int k = at; k < kRankingRows; ++k) {
    const RankingEntry& e = g_RankingTable[static_cast<std::size_t>(k)];
    const RankingEntry& b = builtIn[static_cast<std::size_t>(k - at + from)];
    EXPECT_EQ(e.score, b.score) << "row " << k;
    EXPECT_STREQ(e.name, b.name) << "row " << k;
  }
}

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
    g_Replay.entries.clear();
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
  // A game's end that ranks at row 0 of the page played (at first heroine
  // 1's CORRECT page on KNIGHT).
  static void RankedEntry(int heroine = 1, int variant = 1, int difficulty = 2) {
    SelectedHeroine() = heroine;
    SelectedArsMagnaVariant() = variant;
    g_Difficulty = difficulty;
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
  // RANKING chosen on the extra menu as a player does: decide once the
  // panel has come in, then the menu's wait.
  static void ChooseRankingOnTheExtraMenu() {
    ChangeState(GameState::ExtraMenu, 2, 1);
    g_MenuCursor = 2;
    for (int f = 0; f < 200 && !(g_StateCounter >= 50 && g_MenuFade > 45.0f); ++f) UpdateFrame();
    Press(0);
    for (int f = 0; f < 200 && State() != 23; ++f) UpdateFrame();
    ASSERT_EQ(State(), 23);
  }
  // ranking.bin becomes a name whose read fails, as a bad sector's does.
  static void MakeRankingUnreadable() {
    std::filesystem::remove(kRankingFilePath);
    ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(kRankingFilePath));
  }
  // ranking.bin reads again: the link gives way to the file.
  static void PutRankingBack(const Bytes& file) {
    std::filesystem::remove(kRankingFilePath);
    plat::test::WriteFileBytes(kRankingFilePath, file);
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
  // The page read back from the file, as the game reads it.
  g_RankingTable = DefaultRankingTable(0);
  LoadRankingPage();
  EXPECT_FALSE(g_RankingPageUnreadable);
  EXPECT_EQ(g_RankingTable[0].billions, 1u);
  EXPECT_STREQ(g_RankingTable[0].name, "AAA");
}

// A game's end whose read of the page played fails once (a disk error),
// the file reading again by the time the entry is saved: the score is
// ranked against the built-in rows, not against the page shown before, the
// player is told, and the entry is a failed save: the page's own rows in
// the file are never replaced by rows that were not read from it.
TEST_F(RecordScreensTest, AnEntryOnAPageThatCouldNotBeReadIsNotSaved) {
  const Bytes file = RankingFileOfOwnPages();
  plat::test::WriteFileBytes(kRankingFilePath, file);
  LoadRankingPage();  // the first heroine's CORRECT page on KNIGHT
  ASSERT_EQ(NamesOnShow(), OwnRankingNames(5));
  MakeRankingUnreadable();
  RankedEntry(2, 0, 3);
  ExpectBuiltInRanking(0, 1);  // the entry, then the built-in rows 0 to 13
  EXPECT_EQ(messages_, std::vector<std::string>{kRankingUnreadText});

  g_RankingNextState = 13;
  PutRankingBack(file);
  for (int f = 0; f < 60; ++f) UpdateFrame();
  Press(0);
  EXPECT_EQ(State(), 13);
  EXPECT_EQ(plat::test::ReadFileBytes(kRankingFilePath), file);
  EXPECT_FALSE(std::filesystem::exists(std::string(kRankingFilePath) + ".tmp"));
  EXPECT_EQ(messages_, (std::vector<std::string>{kRankingUnreadText, kRankingUnsavedText}));
}

// The view turned onto pages whose read fails, then onto one that reads
// again: a page that cannot be read shows the built-in table, never the
// page shown before it, and is told once in the visit, not at every turn;
// a later visit that opens on such a page tells it again. The view writes
// nothing.
TEST_F(RecordScreensTest, AViewPageThatCannotBeReadShowsTheBuiltInTable) {
  const Bytes file = RankingFileOfOwnPages();
  plat::test::WriteFileBytes(kRankingFilePath, file);
  LoadRankingPage();
  ChooseRankingOnTheExtraMenu();
  EXPECT_EQ(NamesOnShow(), OwnRankingNames(5));
  EXPECT_TRUE(messages_.empty());

  MakeRankingUnreadable();
  OnCommandDown();  // QUEEN
  ASSERT_EQ(g_RankingDifficulty, 2);
  ExpectBuiltInRanking();
  EXPECT_EQ(messages_, std::vector<std::string>{kRankingUnreadText});
  OnCommandRight();  // REVERSE, QUEEN
  ASSERT_EQ(g_RankingType, 0);
  ExpectBuiltInRanking();
  EXPECT_EQ(messages_.size(), 1u);

  PutRankingBack(file);
  OnCommandUp();  // REVERSE, KNIGHT: read again
  EXPECT_EQ(NamesOnShow(), OwnRankingNames(1));
  MakeRankingUnreadable();
  OnCommandLeft();  // CORRECT, KNIGHT
  ExpectBuiltInRanking();
  EXPECT_EQ(messages_.size(), 1u);

  Press(2);
  ASSERT_EQ(State(), 13);
  ChooseRankingOnTheExtraMenu();
  ExpectBuiltInRanking();
  EXPECT_EQ(messages_, (std::vector<std::string>{kRankingUnreadText, kRankingUnreadText}));
  EXPECT_TRUE(plat::test::IsFileWhoseReadFails(kRankingFilePath));
}

// The view shows what the file holds, whatever the page in memory: a page
// whose read failed once (here at start-up) shows its own rows once the
// file reads again, and tells nothing.
TEST_F(RecordScreensTest, TheViewReadsThePageItOpensOn) {
  const Bytes file = RankingFileOfOwnPages();
  plat::test::WriteFileBytes(kRankingFilePath, file);
  {
    const plat::test::ReadsFailAt badSector(100);
    InitRanking();
  }
  ASSERT_TRUE(g_RankingPageUnreadable);
  ExpectBuiltInRanking();
  ChooseRankingOnTheExtraMenu();
  EXPECT_EQ(NamesOnShow(), OwnRankingNames(5));
  EXPECT_FALSE(g_RankingPageUnreadable);
  EXPECT_TRUE(messages_.empty());
}

// An entry whose save failed (the disk full) is not shown as kept: the
// view opens on the page the file holds, and the file is as it was.
TEST_F(RecordScreensTest, TheViewAfterAFailedSaveShowsTheFilesRows) {
  const Bytes file = RankingFileOfOwnPages();
  plat::test::WriteFileBytes(kRankingFilePath, file);
  RankedEntry();  // the first heroine's CORRECT page on KNIGHT
  g_RankingNextState = 13;
  // The new file cannot be made beside the old one.
  std::filesystem::create_directory(std::string(kRankingFilePath) + ".tmp");
  for (int f = 0; f < 60; ++f) UpdateFrame();
  Press(0);
  ASSERT_EQ(State(), 13);
  ASSERT_EQ(messages_, std::vector<std::string>{kRankingUnsavedText});

  ChooseRankingOnTheExtraMenu();
  EXPECT_EQ(NamesOnShow(), OwnRankingNames(5));
  EXPECT_EQ(plat::test::ReadFileBytes(kRankingFilePath), file);
  EXPECT_EQ(messages_.size(), 1u);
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

// A replay whose header cannot be read (a disk error) is on the list the
// extra menu offered, and choosing it says it cannot be played; the list
// stays and the next entry plays.
TEST_F(RecordScreensTest, AReplayWhoseHeaderReadFailsIsListedAndRefused) {
  SaveReplayOf(1, 1, "ABC");
  ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(std::string(kReplayFolder) + "/AAA20240101120000.rpy"));
  ListReplays(g_Replay);
  ChangeState(GameState::ReplaySelect, 0, 1);
  ASSERT_EQ(g_Replay.headerCount, 2);
  EXPECT_STREQ(g_Replay.entries[0].header.name, "AAA");
  EXPECT_FALSE(g_Replay.entries[0].read);
  EXPECT_TRUE(g_Replay.entries[1].read);
  g_ControlType = 0;
  Press(0);
  EXPECT_EQ(State(), 25);
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           reinterpret_cast<const char*>(u8"リプレイファイルが存在していません。選択画面に戻ります")}));
  EXPECT_EQ(g_ControlType, 0);
  EXPECT_EQ(g_Replay.headerCount, 2);

  OnCommandDown();
  Press(0);
  EXPECT_EQ(State(), 20);
  EXPECT_EQ(messages_.size(), 1u);
}

// A replay whose read fails part way (a disk error on its second block of
// 10,848 bytes) is not played cut short: it is refused with the message,
// as one that cannot be read, the list stays and the player's own values
// are untouched. Read whole, the same file plays.
TEST_F(RecordScreensTest, AReplayWhoseReadFailsPartWayIsNotPlayed) {
  SaveReplayOf(1, 1, "ABC");
  ListReplays(g_Replay);
  ASSERT_EQ(g_Replay.files.size(), 1u);
  const std::string file = std::string(kReplayFolder) + "/" + g_Replay.files[0];
  Bytes bytes = plat::test::ReadFileBytes(file);
  bytes.resize(kReplayFramesOffset + 2 * 5400, 0);
  plat::test::WriteFileBytes(file, bytes);
  ChangeState(GameState::ReplaySelect, 0, 1);
  g_ControlType = 0;
  {
    const plat::test::ReadsFailAt badSecondBlock(8192);
    Press(0);
  }
  EXPECT_EQ(State(), 25);
  EXPECT_EQ(messages_, (std::vector<std::string>{
                           reinterpret_cast<const char*>(u8"リプレイファイルが存在していません。選択画面に戻ります")}));
  EXPECT_EQ(g_Replay.loaded, 0);
  EXPECT_TRUE(g_Replay.frames.empty());
  EXPECT_EQ(g_Replay.holdsPlayerValues, 0);
  EXPECT_EQ(g_ControlType, 0);

  Press(0);
  EXPECT_EQ(State(), 20);
  EXPECT_EQ(g_Replay.frames.size(), 5400u);
  EXPECT_EQ(messages_.size(), 1u);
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
