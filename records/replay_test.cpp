#include "records/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "records/save_data.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "testing/read_fault.h"
#include "world/player_date.h"

namespace {

namespace fs = std::filesystem;
using plat::test::Bytes;

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    ClearCommandRecords();
    Fresh();
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& box) { messages_.push_back(box.text); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    Fresh();
    ClearCommandRecords();
    g_PlayerDate = PlayerDate();
    ResetGlobalsToInitialValues();
  }
  static void Fresh() {
    g_Replay.entries.clear();
    g_Replay.files.clear();
    g_Replay.headerCount = 0;
    g_Replay.loaded = 0;
    g_Replay.holdsPlayerValues = 0;  // as at program start
    RestartReplayRecorder(0);
    g_ReplayPlaying = 0;
    g_ReplayCollects = 0;
  }
  // The game a recording is saved from.
  static void Game(int difficulty, int heroine, int variant, int stage, int controlType) {
    g_Difficulty = difficulty;
    SelectedHeroine() = heroine;
    SelectedArsMagnaVariant() = variant;
    g_Stage = stage;
    g_ControlType = controlType;
  }
  static void Record(std::initializer_list<int> actions, bool up = false, bool left = false) {
    ClearCommandRecords();
    for (int a : actions) g_ActionFlags->flags[a] = 1;
    g_DirectionFlags->up = up ? 1 : 0;
    g_DirectionFlags->left = left ? 1 : 0;
    RecordReplayFrame(g_Replay);
  }
  static std::string OnlyFile() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kReplayFolder)) names.push_back(e.path().string());
    return names.size() == 1 ? names[0] : std::string();
  }
  plat::test::ScratchFolder scratch_;
  std::vector<std::string> messages_;
};

// Shot (entry 0) with up held is stored as buttons 0x01, directions 0x02;
// the pause (entry 6) is not stored; the slow key (entry 7) is bit 6; a
// flag holding 2 still sets only its own bit.
TEST_F(ReplayTest, ExactBytesOfAShortRecording) {
  g_Replay.seed = 1234;
  g_Replay.header = ReplayHeader{};
  g_Replay.header.difficulty = 3;
  g_Replay.header.reserved = 77;  // left over from an earlier file: never written
  g_Replay.header.savedAt = 0x0000000162C4F3A1ll;
  std::memcpy(g_Replay.header.name, "KAT", 4);
  g_Replay.header.heroine = 2;
  g_Replay.header.arsMagnaVariant = 1;
  g_Replay.header.stage = 4;
  g_Replay.controlType = 1;
  g_Replay.score = 123456789;
  g_Replay.scoreBillions = 2;
  Record({0}, true);
  Record({6});
  Record({1, 2, 3, 4, 5, 7}, false, true);
  ClearCommandRecords();
  g_ActionFlags->flags[3] = 2;
  g_DirectionFlags->down = 2;
  g_DirectionFlags->right = 1;
  RecordReplayFrame(g_Replay);

  const std::vector<std::uint8_t> expected = {
      3, 0, 0, 0,                                       // difficulty
      0, 0, 0, 0,                                       // reserved
      0xA1, 0xF3, 0xC4, 0x62, 0x01, 0, 0, 0,            // time of saving
      'K', 'A', 'T', 0,                                 // name
      2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0,               // heroine, special, stage
      1, 0, 0, 0,                                       // control type
      0x15, 0xCD, 0x5B, 0x07, 2, 0, 0, 0,               // score, billions
      0xD2, 0x04, 0, 0,                                 // seed
      0x01, 0x02, 0x00, 0x00, 0x7E, 0x08, 0x08, 0x05};  // four frames
  EXPECT_EQ(EncodeReplayFile(g_Replay), expected);
}

TEST_F(ReplayTest, PlaybackSetsTheRecordedCommandsAndKeepsThePause) {
  Record({0, 7}, true);
  Record({2}, false, true);
  ClearCommandRecords();
  g_ActionFlags->flags[6] = 1;  // paused by the player watching
  g_ActionFlags->flags[1] = 1;
  g_DirectionFlags->right = 1;
  EXPECT_TRUE(PlaybackReplayFrame(g_Replay));
  EXPECT_EQ(std::vector<int>(g_ActionFlags->flags, g_ActionFlags->flags + 8),
            (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(g_DirectionFlags->up, 1);
  EXPECT_EQ(g_DirectionFlags->right, 0);
  EXPECT_TRUE(PlaybackReplayFrame(g_Replay));
  EXPECT_EQ(g_ActionFlags->flags[2], 1);
  EXPECT_EQ(g_DirectionFlags->left, 1);
  // With nothing left no live command plays on but the pause, and the
  // playback is over.
  for (int k = 0; k < 8; ++k) g_ActionFlags->flags[k] = 1;
  g_DirectionFlags->down = g_DirectionFlags->up = g_DirectionFlags->right = g_DirectionFlags->left = 1;
  EXPECT_FALSE(PlaybackReplayFrame(g_Replay));
  EXPECT_EQ(std::vector<int>(g_ActionFlags->flags, g_ActionFlags->flags + 8),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(g_DirectionFlags->down + g_DirectionFlags->up + g_DirectionFlags->right + g_DirectionFlags->left, 0);
}

// A game of 3,600 frames saved and read back: 48 + 7,200 bytes under
// ./Replay/<name><local date and time>.rpy (the folder made when missing),
// and the same game again from the list.
TEST_F(ReplayTest, SavedGameReadsBackFromTheList) {
  Game(2, 3, 0, 1, 2);
  g_PlayerDate.score = 987654;
  g_PlayerDate.scoreBillions = 1;
  RestartReplayRecorder(9999);
  for (int f = 0; f < 3600; ++f) Record({f % 2, 7}, f % 3 == 0, f % 5 == 0);
  const std::deque<ReplayFrame> recorded = g_Replay.frames;
  std::memcpy(g_Replay.header.name, "ZED", 4);
  ASSERT_FALSE(fs::exists(kReplayFolder));
  ASSERT_TRUE(SaveReplay(g_Replay));
  EXPECT_TRUE(g_Replay.frames.empty());
  EXPECT_TRUE(messages_.empty());

  const std::string path = OnlyFile();
  EXPECT_EQ(path, ReplayFilePath(g_Replay.header.name, g_Replay.header.savedAt));
  EXPECT_EQ(fs::path(path).filename().string().substr(0, 3), "ZED");
  const Bytes bytes = plat::test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 48u + 7200u);
  EXPECT_EQ(bytes[48], 0x41);  // entry 0 and the slow key of the first frame
  EXPECT_EQ(bytes[49], 0x0A);  // up and left

  g_Replay.seed = 0;
  ListReplays(g_Replay);
  EXPECT_EQ(g_ReplayPlaying, 1);
  ASSERT_EQ(g_Replay.headerCount, 1);
  EXPECT_EQ(g_Replay.entries[0].header.heroine, 3);
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));
  EXPECT_EQ(g_Replay.seed, 9999);
  EXPECT_EQ(g_Replay.controlType, 2);
  EXPECT_EQ(g_Replay.score, 987654u);
  EXPECT_EQ(g_Replay.scoreBillions, 1u);
  EXPECT_EQ(g_Replay.header.difficulty, 2);
  EXPECT_EQ(g_Replay.header.arsMagnaVariant, 0);
  EXPECT_EQ(g_Replay.header.stage, 1);
  EXPECT_STREQ(g_Replay.header.name, "ZED");
  ASSERT_EQ(g_Replay.frames.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    ASSERT_EQ(g_Replay.frames[i].buttons, recorded[i].buttons) << i;
    ASSERT_EQ(g_Replay.frames[i].directions, recorded[i].directions) << i;
  }
  Game(1, 1, 1, 1, 0);
  ApplyReplaySettings(g_Replay);
  EXPECT_EQ(g_ControlType, 2);
  EXPECT_EQ(g_Difficulty, 2);
  EXPECT_EQ(SelectedHeroine(), 3);
  EXPECT_EQ(SelectedArsMagnaVariant(), 0);
}

// A replay reaches its file in one write, however long the game: not a
// piece at a time, each a system call that widens the moment in which a
// kill leaves the new file half written.
TEST_F(ReplayTest, ASavedReplayReachesItsFileInOneWrite) {
  if (plat::test::WriteCallsSoFar() < 0) GTEST_SKIP() << "the kernel keeps no count of write calls";
  Game(1, 1, 1, 1, 0);
  for (int f = 0; f < 3600; ++f) Record({f % 2}, f % 3 == 0);
  const long long before = plat::test::WriteCallsSoFar();
  ASSERT_TRUE(SaveReplay(g_Replay));
  EXPECT_EQ(plat::test::WriteCallsSoFar() - before, 1);
  EXPECT_EQ(plat::test::ReadFileBytes(OnlyFile()).size(), 48u + 7200u);
}

TEST_F(ReplayTest, TrailingSingleByteIsNoFrame) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  Record({2});
  ASSERT_TRUE(SaveReplay(g_Replay));
  const std::string path = OnlyFile();
  Bytes bytes = plat::test::ReadFileBytes(path);
  bytes.push_back(0x7F);
  plat::test::WriteFileBytes(path, bytes);
  g_Replay.path = path;
  LoadReplay(g_Replay);
  EXPECT_EQ(g_Replay.loaded, 1);
  EXPECT_EQ(g_Replay.frames.size(), 2u);
}

// A file longer than any game is read only as far as a game can go; a
// recording grows no further either.
TEST_F(ReplayTest, NoMoreFramesThanAGameHoldsAreReadOrRecorded) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  ASSERT_TRUE(SaveReplay(g_Replay));
  const std::string path = OnlyFile();
  Bytes bytes = plat::test::ReadFileBytes(path);
  bytes.resize(48 + 2 * (kReplayFrameLimit + 5000), 0x01);
  plat::test::WriteFileBytes(path, bytes);
  g_Replay.path = path;
  LoadReplay(g_Replay);
  EXPECT_EQ(g_Replay.loaded, 1);
  EXPECT_EQ(g_Replay.frames.size(), kReplayFrameLimit);
  Record({0});
  EXPECT_EQ(g_Replay.frames.size(), kReplayFrameLimit);
}

// A save is written beside its name and renamed into place: a file of the
// same name is replaced, never written into.
TEST_F(ReplayTest, ASaveReplacesAFileOfTheSameNameInsteadOfWritingIntoIt) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  // Both saves at the start of one second: the same name and time.
  for (const std::time_t start = std::time(nullptr); std::time(nullptr) == start;) {
  }
  std::memcpy(g_Replay.header.name, "SAM", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
  const std::string path = OnlyFile();
  const Bytes first = plat::test::ReadFileBytes(path);
  ASSERT_EQ(link(path.c_str(), "before.rpy"), 0);
  // The same name in the same second: the same path.
  Record({2});
  Record({2});
  const std::int64_t when = g_Replay.header.savedAt;
  ASSERT_TRUE(SaveReplay(g_Replay));
  ASSERT_EQ(g_Replay.header.savedAt, when);
  EXPECT_EQ(plat::test::ReadFileBytes("before.rpy"), first);
  EXPECT_EQ(plat::test::ReadFileBytes(path).size(), 48u + 4u);
  EXPECT_EQ(OnlyFile(), path) << "no temporary file left";
}

// A save killed before its rename left its temporary file; the next save
// clears such leftovers, and only those: not a replay, another name, a
// folder, or a link of that name (nor what it points at).
TEST_F(ReplayTest, ASaveClearsTheLeftoversOfKilledSaves) {
  fs::create_directories(kReplayFolder);
  fs::create_directories("elsewhere");
  const std::string folder = std::string(kReplayFolder) + "/";
  auto put = [&folder](const std::string& name) { plat::test::WriteFileBytes(folder + name, {1, 2, 3}); };
  put("ABC20240101120000.rpy.tmp");
  put("ZZZ19991231235959.rpy.tmp");
  const std::vector<std::string> kept = {"ABC20240101120000.rpy", "abc20240101120000.rpy.tmp",
                                         "AB20240101120000.rpy.tmp", "ABC2024010112000.rpy.tmp",
                                         "ABC20240101120000.rpy.tmp.tmp", "notes.rpy.tmp",
                                         "ABC2024010112000X.rpy.tmp", "system.bin.tmp"};
  for (const std::string& name : kept) put(name);
  fs::create_directories(folder + "DIR20240101120000.rpy.tmp");
  plat::test::WriteFileBytes("elsewhere/own.bin", {9});
  fs::create_symlink(fs::absolute("elsewhere/own.bin"), folder + "LNK20240101120000.rpy.tmp");
  fs::create_symlink(fs::absolute("elsewhere/gone.bin"), folder + "DNG20240101120000.rpy.tmp");

  Game(1, 1, 1, 1, 0);
  Record({0});
  std::memcpy(g_Replay.header.name, "NEW", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));

  EXPECT_FALSE(fs::exists(folder + "ABC20240101120000.rpy.tmp"));
  EXPECT_FALSE(fs::exists(folder + "ZZZ19991231235959.rpy.tmp"));
  for (const std::string& name : kept) EXPECT_TRUE(fs::is_regular_file(folder + name)) << name;
  EXPECT_TRUE(fs::is_directory(folder + "DIR20240101120000.rpy.tmp"));
  EXPECT_TRUE(fs::is_symlink(folder + "LNK20240101120000.rpy.tmp"));
  EXPECT_TRUE(fs::is_symlink(folder + "DNG20240101120000.rpy.tmp"));
  EXPECT_EQ(plat::test::ReadFileBytes("elsewhere/own.bin"), (Bytes{9}));
  EXPECT_TRUE(fs::is_regular_file(g_Replay.path));
}

// Every header field read from a file is checked before it is used: a file
// with one out of range is refused when chosen and not listed at all; so
// is a file too short to hold the header and seed.
TEST_F(ReplayTest, EachRefusedHeader) {
  Game(4, 2, 1, 6, 1);
  Record({0});
  std::memcpy(g_Replay.header.name, "GOD", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
  const Bytes good = plat::test::ReadFileBytes(OnlyFile());
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } const cases[] = {
      {"difficulty 0", 0, 0},        {"difficulty 5", 0, 5},         {"heroine 0", 20, 0},
      {"heroine 4", 20, 4},          {"special 2", 24, 2},           {"special -1", 24, 0xFFFFFFFFu},
      {"stage 0", 28, 0},            {"stage 8", 28, 8},             {"control type 3", 32, 3},
      {"control type -1", 32, 0xFFFFFFFFu}, {"lower-case name", 16, 0x00626F67u}, {"name ../", 16, 0x002F2E2Eu},
      {"name not ended", 16, 0x44444444u},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    plat::test::PutLe32(bad, c.at, c.value);
    g_Replay.frames.clear();
    ASSERT_TRUE(DecodeReplayFile(good, g_Replay)) << c.what;
    EXPECT_FALSE(DecodeReplayFile(bad, g_Replay)) << c.what;
    EXPECT_TRUE(g_Replay.frames.empty()) << c.what;
    const std::string path = std::string(kReplayFolder) + "/BAD.rpy";
    plat::test::WriteFileBytes(path, bad);
    g_Replay.path = path;
    LoadReplay(g_Replay);
    EXPECT_EQ(g_Replay.loaded, 0) << c.what;
    ListReplays(g_Replay);
    EXPECT_EQ(g_Replay.headerCount, 1) << c.what;
    EXPECT_STREQ(g_Replay.entries[0].header.name, "GOD") << c.what;
  }
  const Bytes shortFile(good.begin(), good.begin() + 47);
  EXPECT_FALSE(DecodeReplayFile(shortFile, g_Replay));
  plat::test::WriteFileBytes(std::string(kReplayFolder) + "/BAD.rpy", shortFile);
  ListReplays(g_Replay);
  EXPECT_EQ(g_Replay.headerCount, 1);
}

// A file whose header read fails (a disk error) is not a file too short: it
// is listed, with the name and time of saving its file name holds and
// nothing it did not read, and refused when chosen. Read whole again, it is
// listed as saved and plays; a file really too short stays off.
TEST_F(ReplayTest, AReplayWhoseHeaderReadFailsIsListedAndRefused) {
  Game(2, 3, 0, 1, 2);
  Record({0});
  std::memcpy(g_Replay.header.name, "EIO", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
  const std::string saved = OnlyFile();
  const std::string link = std::string(kReplayFolder) + "/LNK20240229235958.rpy";
  struct Case {
    const char* what;
    std::size_t fault;  // where reads fail; kWholeFile: the link's own error
    std::string path;   // the file listed
    const char* name;
  } const cases[] = {
      {"fault at the first byte", 0, saved, "EIO"},
      {"fault inside the header", 20, saved, "EIO"},
      {"fault at its last byte", kReplayFramesOffset - 1, saved, "EIO"},
      {"a file whose every read fails", plat::kWholeFile, link, "LNK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(link);
    if (c.path == link) {
      fs::rename(saved, "kept.rpy");
      ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(link));
    }
    {
      const plat::test::ReadsFailAt badSector(c.fault);
      ListReplays(g_Replay);
      ASSERT_EQ(g_Replay.headerCount, 1);
      EXPECT_FALSE(g_Replay.entries[0].read);
      const ReplayHeader& h = g_Replay.entries[0].header;
      EXPECT_STREQ(h.name, c.name);
      EXPECT_EQ(ReplayFilePath(h.name, h.savedAt), c.path);
      EXPECT_EQ(h.difficulty, 0);
      EXPECT_EQ(h.heroine, 0);
      EXPECT_EQ(h.stage, 0);
      EXPECT_FALSE(PrepareReplayPlayback(g_Replay, 0));
      EXPECT_EQ(g_Replay.loaded, 0);
      EXPECT_TRUE(g_Replay.frames.empty());
    }
    if (c.path == link) {
      fs::remove(link);
      fs::rename("kept.rpy", saved);
    }
  }
  EXPECT_TRUE(messages_.empty());

  Bytes tooShort = plat::test::ReadFileBytes(saved);
  tooShort.resize(kReplayFramesOffset - 1);
  plat::test::WriteFileBytes(std::string(kReplayFolder) + "/SRT20240101120000.rpy", tooShort);
  ListReplays(g_Replay);
  ASSERT_EQ(g_Replay.headerCount, 1);
  EXPECT_TRUE(g_Replay.entries[0].read);
  EXPECT_EQ(g_Replay.entries[0].header.heroine, 3);
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));
  EXPECT_EQ(g_Replay.frames.size(), 1u);
}

// A file that cannot be read whose name the game did not give is listed
// too, without a name.
TEST_F(ReplayTest, AnUnreadableReplayOfAnotherNameIsListedWithoutAName) {
  ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(std::string(kReplayFolder) + "/mine.rpy"));
  ListReplays(g_Replay);
  ASSERT_EQ(g_Replay.headerCount, 1);
  EXPECT_FALSE(g_Replay.entries[0].read);
  EXPECT_STREQ(g_Replay.entries[0].header.name, "");
  EXPECT_FALSE(PrepareReplayPlayback(g_Replay, 0));
}

// The list holds at most 99 files, in name order, and the entry chosen is
// the file listed under the cursor even when the folder changed since.
TEST_F(ReplayTest, ChosenEntryIsTheFileListed) {
  Game(1, 1, 1, 1, 0);
  for (int i = 0; i < 120; ++i) {
    g_Replay.frames.clear();
    Record({0});
    char name[4] = {static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26), 'Q', 0};
    std::memcpy(g_Replay.header.name, name, 4);
    g_Stage = 1 + i % 7;
    ASSERT_TRUE(SaveReplay(g_Replay));
  }
  ListReplays(g_Replay);
  ASSERT_EQ(g_Replay.headerCount, 99);
  EXPECT_STREQ(g_Replay.entries[0].header.name, "AAQ");
  EXPECT_STREQ(g_Replay.entries[98].header.name, "DUQ");
  // A file that would come first appears after the listing.
  plat::test::WriteFileBytes(std::string(kReplayFolder) + "/AAA19990101000000.rpy",
                             plat::test::ReadFileBytes(std::string(kReplayFolder) + "/" + g_Replay.files[0]));
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 30));
  EXPECT_STREQ(g_Replay.header.name, "BEQ");
  EXPECT_EQ(g_Replay.header.stage, 1 + 30 % 7);
  EXPECT_FALSE(PrepareReplayPlayback(g_Replay, 99));
  EXPECT_FALSE(PrepareReplayPlayback(g_Replay, -1));
  EXPECT_EQ(AnyReplayExists(), 1);
}

TEST_F(ReplayTest, NoFolderMeansNoReplays) {
  EXPECT_EQ(AnyReplayExists(), 0);
  ListReplays(g_Replay);
  EXPECT_EQ(g_Replay.headerCount, 0);
  EXPECT_EQ(g_ReplayPlaying, 1);
  EXPECT_FALSE(PrepareReplayPlayback(g_Replay, 0));
}

// A name that is not three capitals never reaches the file name.
TEST_F(ReplayTest, SaveNameIsThreeCapitals) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  std::memcpy(g_Replay.header.name, "./x", 3);
  g_Replay.header.name[3] = 'y';
  ASSERT_TRUE(SaveReplay(g_Replay));
  EXPECT_STREQ(g_Replay.header.name, "AAA");
  EXPECT_EQ(fs::path(OnlyFile()).filename().string().substr(0, 3), "AAA");
  EXPECT_EQ(fs::path(OnlyFile()).parent_path().filename(), "Replay");
}

// A save that cannot be written says so and keeps the recording, which can
// be saved again; the prompt goes back to the name.
TEST_F(ReplayTest, FailedSaveSaysSoAndKeepsTheRecording) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  Record({1});
  plat::test::WriteFileBytes("Replay", {1});  // a file where the folder should be
  ReplayPromptSetMode(1, g_Replay);
  g_Replay.promptMode = 2;
  ReplayPromptSetMode(3, g_Replay);
  EXPECT_EQ(g_Replay.promptMode, 2);
  EXPECT_EQ(g_Replay.savable, 1);
  EXPECT_EQ(g_Replay.frames.size(), 2u);
  ASSERT_EQ(messages_.size(), 1u);
  fs::remove("Replay");
  ReplayPromptSetMode(3, g_Replay);
  EXPECT_EQ(g_Replay.promptMode, 3);
  EXPECT_EQ(g_Replay.savable, 0);
  EXPECT_EQ(plat::test::ReadFileBytes(OnlyFile()).size(), 52u);
}

// Offered while unsaved and no continue was used.
TEST_F(ReplayTest, SavableUntilSavedAndWithoutAContinue) {
  g_ContinueAllowance = 5;
  g_ContinuesLeft = 5;
  EXPECT_TRUE(ReplaySavable(g_Replay));
  g_ContinuesLeft = 4;
  EXPECT_FALSE(ReplaySavable(g_Replay));
  g_ContinuesLeft = 5;
  g_Replay.savable = 0;
  EXPECT_FALSE(ReplaySavable(g_Replay));
}

// The prompt opens over 101 frames (its alpha in steps of 0.01 passes 1.0
// on the 101st), waits for the name, folds for 35 frames, unfolds for 35
// and fades for 102, then closes and ends replay mode.
TEST_F(ReplayTest, SavePromptRunsThroughItsModes) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  g_ReplayPlaying = 1;
  g_MenuColumn = 2;
  ReplayPromptSetMode(1, g_Replay);
  EXPECT_EQ(g_MenuColumn, 0);
  EXPECT_EQ(g_Replay.promptColour[3], 0.0f);
  auto framesIn = [](int mode) {
    int n = 0;
    while (g_Replay.promptMode == mode && n < 1000) {
      StepReplaySavePrompt(g_Replay);
      ++n;
    }
    return n;
  };
  EXPECT_EQ(framesIn(1), 101);
  EXPECT_EQ(g_Replay.promptMode, 2);
  StepReplaySavePrompt(g_Replay);
  EXPECT_EQ(g_Replay.promptMode, 2);
  ReplayPromptSetMode(3, g_Replay);
  EXPECT_EQ(framesIn(3), 35);
  EXPECT_EQ(g_Replay.promptTitleY, 258.75f);
  EXPECT_EQ(framesIn(4), 35);
  EXPECT_EQ(g_Replay.promptTitleY, 250.0f);
  g_MenuCursor = 2;
  g_MenuColumn = 1;
  EXPECT_EQ(framesIn(5), 102);
  EXPECT_EQ(g_Replay.promptMode, 0);
  EXPECT_EQ(g_ReplayPlaying, 0);
  EXPECT_EQ(g_MenuCursor, 0);
  EXPECT_EQ(g_MenuColumn, 0);
}

// The window of 11 rows: with 5 entries it never moves; with 30 it follows
// the cursor down one row at a time, back up, and to the end on a wrap.
TEST_F(ReplayTest, ListWindowFollowsTheCursor) {
  auto window = [](int cursor) {
    FollowReplayCursor(g_Replay, cursor);
    return std::vector<int>{g_Replay.listFirst, g_Replay.listLast};
  };
  ResetReplaySelectDisplay(g_Replay);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(window(c), (std::vector<int>{1, 11}));
  ResetReplaySelectDisplay(g_Replay);
  EXPECT_EQ(window(10), (std::vector<int>{1, 11}));
  EXPECT_EQ(window(11), (std::vector<int>{2, 12}));
  EXPECT_EQ(window(1), (std::vector<int>{2, 12}));
  EXPECT_EQ(window(0), (std::vector<int>{1, 11}));
  EXPECT_EQ(window(29), (std::vector<int>{20, 30}));
  EXPECT_EQ(window(19), (std::vector<int>{20, 30}));
  EXPECT_EQ(window(18), (std::vector<int>{19, 29}));
}

// A playback gives the player's own values back after every stage.
TEST_F(ReplayTest, PlaybackKeepsThePlayersOwnValues) {
  Game(1, 1, 1, 1, 0);
  Record({0});
  ASSERT_TRUE(SaveReplay(g_Replay));
  ListReplays(g_Replay);
  g_HighestStage = 3;
  g_ControlType = 1;
  g_HiScore = 5000;
  g_HiScoreBillions = 2;
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));
  ApplyReplaySettings(g_Replay);
  EXPECT_EQ(g_ControlType, 0);
  g_HighestStage = 6;
  g_HiScore = 1;
  g_HiScoreBillions = 0;
  RestoreReplaySavedValues();
  EXPECT_EQ(g_HighestStage, 3);
  EXPECT_EQ(g_ControlType, 1);
  EXPECT_EQ(g_HiScore, 5000u);
  EXPECT_EQ(g_HiScoreBillions, 2u);
}

}  // namespace
