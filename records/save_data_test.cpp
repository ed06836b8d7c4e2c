#include "records/save_data.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/test_as_user.h"
#include "platform/test_files.h"
#include "setup/environment_file.h"
#include "testing/read_fault.h"

namespace {

namespace fs = std::filesystem;

using plat::test::Bytes;
using plat::test::PutLe32;
using plat::test::ReadFileBytes;
using plat::test::WriteFileBytes;

std::uint32_t FloatBits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Each test runs in a fresh folder of its own, so ./system is private.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    // What a fresh program starts with: nothing found unreadable or told.
    ResetSaveRecordToInitialValues();
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& box) { boxes_.push_back(box); });
  }
  void TearDown() override {
    g_Stage = 1;
    ResetSaveRecordToInitialValues();
    plat::SetMessageBoxHandler({});
  }

  // A save of the progress, the layouts or the cards: the file it writes,
  // that file's size, and the save (true when it wrote).
  struct SaveCase {
    const char* name;
    const char* path;
    std::size_t size;
    std::function<bool()> write;
  };
  static std::vector<SaveCase> SystemFolderSaves(SaveData& save) {
    return {
        {"system file", kSystemFilePath, kSystemFileSize, [&save] { return save.WriteSystemFile(); }},
        {"heroine table", kSystemFilePath, kSystemFileSize, [&save] { return save.WriteSystemBlock(); }},
        {"stage layouts", kStageFilePath, kStageFileSize, [&save] { return save.SaveStageFile(); }},
        {"cards", kArcanaFilePath, kArcanaFileSize, [] { return SaveArcanaData(); }},
    };
  }

  // Those and the settings and the ranking: every save of ./system.
  std::vector<SaveCase> AllSaves(SaveData& save) {
    std::vector<SaveCase> cases = SystemFolderSaves(save);
    cases.push_back({"settings", kEnvironmentFilePath, kEnvironmentFileSize,
                     [] { return WriteEnvironmentFile(EnvironmentSettings{}); }});
    cases.push_back({"ranking", kRankingFilePath, kRankingFileBytes, [this] {
                       const std::size_t told = boxes_.size();
                       g_SaveData.SaveRanking(0, 1, 1);
                       return boxes_.size() == told;
                     }});
    return cases;
  }

  // Live values with a different byte in every position.
  static void SetLiveValues(SaveData& save) {
    for (int i = 0; i < 16; ++i) {
      g_EditorButtonMap[i] = static_cast<std::uint8_t>(0xA0 + i);
      g_ButtonMap[i] = static_cast<std::uint8_t>(0xB0 + i);
    }
    g_ControlType = 2;
    g_BgmVolume = 10;
    g_EffectVolume = 20;
    g_VoiceVolume = 30;
    g_HiScore = 999999999u;
    g_HiScoreBillions = 0x01020304u;
    g_HighestStage = 5;
    g_ContinueCount = 123;
    g_PlaySeconds = 0xFFFFFFF0u;
    g_ThorezGameCount = 41;
    g_EndingSeen = 1;
    for (int i = 0; i < HeroineParamTable::kValues; ++i) {
      save.heroineParams.bits[static_cast<std::size_t>(i)] = 0x11000000u + static_cast<std::uint32_t>(i);
    }
  }

  // The file SetLiveValues must give, built independently of the writer.
  static Bytes ExpectedSystemFile() {
    Bytes b(328, 0);
    for (int i = 0; i < 16; ++i) {
      b[static_cast<std::size_t>(i)] = static_cast<unsigned char>(0xA0 + i);
      b[static_cast<std::size_t>(16 + i)] = static_cast<unsigned char>(0xB0 + i);
    }
    PutLe32(b, 32, 2);
    PutLe32(b, 36, 10);
    PutLe32(b, 40, 20);
    PutLe32(b, 44, 30);
    PutLe32(b, 48, 999999999u);
    PutLe32(b, 52, 0x01020304u);
    PutLe32(b, 56, 5);
    PutLe32(b, 60, 123);
    PutLe32(b, 64, 0xFFFFFFF0u);
    PutLe32(b, 68, 41);
    for (int i = 0; i < 63; ++i) PutLe32(b, 72 + 4 * static_cast<std::size_t>(i), 0x11000000u + static_cast<std::uint32_t>(i));
    PutLe32(b, 324, 1);
    return b;
  }

  static void ExpectDefaultTable(const HeroineParamTable& t) {
    EXPECT_EQ(t.GetFloat(0, 1), 50.0f);
    EXPECT_EQ(t.GetFloat(0, 3), 45.0f);
    EXPECT_EQ(t.GetInt(3, 2), 3);
    EXPECT_EQ(t.GetInt(4, 2), 3);
    EXPECT_EQ(t.GetInt(10, 1), 4);
    EXPECT_EQ(t.GetInt(10, 3), 1);
    EXPECT_EQ(t.GetFloat(7, 2), 0.8f);
    EXPECT_EQ(t.GetFloat(12, 2), 0.0f);
    EXPECT_EQ(t.GetFloat(14, 1), 9999.0f);
    EXPECT_EQ(t.GetFloat(15, 3), 0.017f);
    EXPECT_EQ(t.GetFloat(16, 1), 7.0f);
    EXPECT_EQ(t.GetFloat(18, 3), 1.75f);
    EXPECT_EQ(t.GetFloat(20, 2), 0.5f);
    // Parameter k of heroine h is value 3k + h - 1: byte 192 of the table is
    // parameter 16 of the first heroine.
    EXPECT_EQ(t.bits[48], FloatBits(7.0f));
    EXPECT_EQ(t.bits[31], 1u);  // parameter 10, heroine 2, an int32
  }

  plat::test::ScratchFolder scratch_;
  std::vector<plat::MessageBoxRecord> boxes_;
};

TEST_F(SaveDataTest, WholeFileHasTheExactLayoutAndTheFolderIsMade) {
  SaveData save;
  SetLiveValues(save);
  ASSERT_FALSE(fs::exists("system"));
  save.WriteSystemFile();
  EXPECT_EQ(ReadFileBytes(kSystemFilePath), ExpectedSystemFile());
  EXPECT_EQ(save.writer, nullptr);
}

TEST_F(SaveDataTest, LoadingPutsMapsAndSettingsIntoTheStoresAndProgressIntoGlobals) {
  WriteFileBytes(kSystemFilePath, ExpectedSystemFile());
  SaveData save;
  g_HighestStage = g_ContinueCount = g_ThorezGameCount = g_EndingSeen = 0;
  g_PlaySeconds = 0;
  g_ControlType = 0;
  g_BgmVolume = 77;
  save.LoadSystemFile();
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(save.editorButtonMapStore[i], 0xA0 + i);
    EXPECT_EQ(save.buttonMapStore[i], 0xB0 + i);
  }
  EXPECT_EQ(save.settings, (std::array<std::int32_t, 6>{10, 20, 30, 2, 999999999, 0x01020304}));
  EXPECT_EQ(g_HighestStage, 5);
  EXPECT_EQ(g_ContinueCount, 123);
  EXPECT_EQ(g_PlaySeconds, 0xFFFFFFF0u);
  EXPECT_EQ(g_ThorezGameCount, 41);
  EXPECT_EQ(g_EndingSeen, 1);
  EXPECT_EQ(save.heroineParams.bits[0], 0x11000000u);
  EXPECT_EQ(save.heroineParams.bits[62], 0x1100003Eu);
  // The live values are InitGame's to set.
  EXPECT_EQ(g_ControlType, 0);
  EXPECT_EQ(g_BgmVolume, 77);
  EXPECT_EQ(save.reader, nullptr);
}

TEST_F(SaveDataTest, MissingFileLeavesTheBuiltInDefaultsAndCreatesNothing) {
  SaveData save;
  save.editorButtonMapStore.fill(9);
  save.buttonMapStore.fill(9);
  save.settings.fill(9);  // as a file read before left them
  g_HighestStage = 3;
  g_ContinueCount = 4;
  save.LoadSystemFile();
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(save.editorButtonMapStore[i], i + 1);
    EXPECT_EQ(save.buttonMapStore[i], i);
  }
  EXPECT_EQ(save.settings, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
  ExpectDefaultTable(save.heroineParams);
  EXPECT_EQ(g_HighestStage, 3);
  EXPECT_EQ(g_ContinueCount, 4);
  EXPECT_FALSE(fs::exists("system"));
}

TEST_F(SaveDataTest, ZeroAtByte264ReplacesTheWholeTableOnly) {
  for (std::uint32_t zero : {0u, 0x80000000u}) {  // either sign
    Bytes file = ExpectedSystemFile();
    PutLe32(file, 264, zero);
    WriteFileBytes(kSystemFilePath, file);
    SaveData save;
    save.LoadSystemFile();
    ExpectDefaultTable(save.heroineParams);
    EXPECT_EQ(save.settings[SaveData::kVoiceVolume], 30);
    EXPECT_EQ(save.buttonMapStore[15], 0xBF);
    EXPECT_EQ(g_ContinueCount, 123);
  }
}

TEST_F(SaveDataTest, OtherZerosInTheTableStay) {
  Bytes file = ExpectedSystemFile();
  for (std::size_t at = 72; at < 324; at += 4) PutLe32(file, at, 0);
  PutLe32(file, 264, FloatBits(6.5f));
  WriteFileBytes(kSystemFilePath, file);
  SaveData save;
  save.LoadSystemFile();
  EXPECT_EQ(save.heroineParams.GetFloat(16, 1), 6.5f);
  EXPECT_EQ(save.heroineParams.GetFloat(0, 1), 0.0f);
  EXPECT_EQ(save.heroineParams.GetInt(10, 3), 0);
}

TEST_F(SaveDataTest, ShortFileKeepsEveryWholeFieldBeyondItsEnd) {
  const Bytes full = ExpectedSystemFile();
  struct Case {
    std::size_t length;
    int editorMapBytes, buttonMapBytes, settingsRead;
    bool highestStage, endingSeen;
    int tableValues;
  };
  const Case cases[] = {
      {0, 0, 0, 0, false, false, 0},     {17, 16, 1, 0, false, false, 0},
      {38, 16, 16, 1, false, false, 0},  {59, 16, 16, 6, false, false, 0},
      {60, 16, 16, 6, true, false, 0},   {75, 16, 16, 6, true, false, 0},
      {200, 16, 16, 6, true, false, 32}, {327, 16, 16, 6, true, false, 63},
      {328, 16, 16, 6, true, true, 63},
  };
  for (const Case& c : cases) {
    WriteFileBytes(kSystemFilePath, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.length)));
    SaveData save;
    save.editorButtonMapStore.fill(0x55);
    save.buttonMapStore.fill(0x55);
    save.settings.fill(-9);
    save.ApplyDefaultHeroineParams();
    const HeroineParamTable before = save.heroineParams;
    g_HighestStage = 1;
    g_EndingSeen = 0;
    save.LoadSystemFile();
    SCOPED_TRACE(c.length);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(save.editorButtonMapStore[static_cast<std::size_t>(i)], i < c.editorMapBytes ? 0xA0 + i : 0x55);
      EXPECT_EQ(save.buttonMapStore[static_cast<std::size_t>(i)], i < c.buttonMapBytes ? 0xB0 + i : 0x55);
    }
    // File order: control type, music, effects, voices, score, billions.
    const int order[6] = {SaveData::kControlType, SaveData::kBgmVolume, SaveData::kEffectVolume,
                          SaveData::kVoiceVolume, SaveData::kHiScore, SaveData::kHiScoreBillions};
    const std::int32_t fromFile[6] = {2, 10, 20, 30, 999999999, 0x01020304};
    for (int i = 0; i < 6; ++i) {
      const std::int32_t kept = i < 4 ? 0 : -9;  // control type and volumes clamp -9 to 0
      EXPECT_EQ(save.settings[static_cast<std::size_t>(order[i])], i < c.settingsRead ? fromFile[i] : kept) << i;
    }
    EXPECT_EQ(g_HighestStage, c.highestStage ? 5 : 1);
    EXPECT_EQ(g_EndingSeen, c.endingSeen ? 1 : 0);
    for (int i = 0; i < 63; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      // Parameter 16 of heroine 1 is never zero here, so what was read stays.
      if (i < c.tableValues) {
        EXPECT_EQ(save.heroineParams.bits[at], 0x11000000u + at);
      } else {
        EXPECT_EQ(save.heroineParams.bits[at], before.bits[at]);
      }
    }
  }
}

TEST_F(SaveDataTest, OutOfRangeValuesAreClampedWhereTheGameUsesThem) {
  struct Case {
    std::int32_t control, volume, stage;
    std::int32_t wantControl, wantVolume, wantStage;
  };
  const Case cases[] = {{7, 150, 9, 2, 100, 6},
                        {-1, -5, -1, 0, 0, 0},
                        {2, 100, 6, 2, 100, 6},
                        {0, 0, 0, 0, 0, 0},
                        {-2147483647 - 1, 2147483647, -2147483647 - 1, 0, 100, 0}};
  for (const Case& c : cases) {
    Bytes file = ExpectedSystemFile();
    PutLe32(file, 32, static_cast<std::uint32_t>(c.control));
    for (std::size_t at : {36u, 40u, 44u}) PutLe32(file, at, static_cast<std::uint32_t>(c.volume));
    PutLe32(file, 56, static_cast<std::uint32_t>(c.stage));
    WriteFileBytes(kSystemFilePath, file);
    SaveData save;
    save.LoadSystemFile();
    EXPECT_EQ(save.settings[SaveData::kControlType], c.wantControl);
    EXPECT_EQ(save.settings[SaveData::kBgmVolume], c.wantVolume);
    EXPECT_EQ(save.settings[SaveData::kEffectVolume], c.wantVolume);
    EXPECT_EQ(save.settings[SaveData::kVoiceVolume], c.wantVolume);
    EXPECT_EQ(g_HighestStage, c.wantStage);
  }
}

TEST_F(SaveDataTest, TableBlockRewritesOnlyItsBytesOrCreatesTheWholeFile) {
  SaveData save;
  SetLiveValues(save);
  // No file: the whole file is written.
  save.WriteSystemBlock();
  EXPECT_EQ(ReadFileBytes(kSystemFilePath), ExpectedSystemFile());

  // An existing file: only bytes 72..323 change, even if the live values did.
  g_BgmVolume = 99;
  g_EndingSeen = 0;
  save.ApplyDefaultHeroineParams();
  save.WriteSystemBlock();
  Bytes expected = ExpectedSystemFile();
  for (int i = 0; i < 63; ++i) PutLe32(expected, 72 + 4 * static_cast<std::size_t>(i), save.heroineParams.bits[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ReadFileBytes(kSystemFilePath), expected);
}

TEST_F(SaveDataTest, TableBlockReadTakesTheFileAsItIs) {
  Bytes file = ExpectedSystemFile();
  PutLe32(file, 264, 0);
  WriteFileBytes(kSystemFilePath, file);
  SaveData save;
  save.ApplyDefaultHeroineParams();
  save.ReadSystemBlock();
  // No zero test here: the zero is kept.
  EXPECT_EQ(save.heroineParams.bits[48], 0u);
  EXPECT_EQ(save.heroineParams.bits[0], 0x11000000u);

  fs::remove(kSystemFilePath);
  save.ReadSystemBlock();  // missing file, parameter 16 zero: defaults
  ExpectDefaultTable(save.heroineParams);
  save.heroineParams.SetFloat(0, 1, 1.25f);
  save.ReadSystemBlock();  // missing file, parameter 16 set: unchanged
  EXPECT_EQ(save.heroineParams.GetFloat(0, 1), 1.25f);
}

TEST_F(SaveDataTest, UnwritableFolderWritesNothingAndReportsIt) {
  { std::ofstream("system") << "x"; }
  SaveData save;
  EXPECT_FALSE(save.WriteSystemFile());
  EXPECT_FALSE(save.WriteSystemBlock());
  EXPECT_FALSE(save.SaveStageFile());
  EXPECT_FALSE(SaveArcanaData());
  EXPECT_TRUE(fs::is_regular_file("system"));
  EXPECT_EQ(save.writer, nullptr);
}

// A save that cannot be written (here a folder where its new version goes)
// leaves the old file byte for byte and says so to its caller; one that can
// says that too. Telling the player is the caller's: the writer shows
// nothing.
TEST_F(SaveDataTest, AWriteThatFailsKeepsTheOldFileAndReportsFailure) {
  SaveData save;
  struct Case {
    const char* name;
    const char* path;
    std::function<bool()> write;
  } const cases[] = {
      {"whole system file", kSystemFilePath, [&save] { return save.WriteSystemFile(); }},
      {"heroine table", kSystemFilePath, [&save] { return save.WriteSystemBlock(); }},
      {"stage layouts", kStageFilePath, [&save] { return save.SaveStageFile(); }},
      {"cards", kArcanaFilePath, [] { return SaveArcanaData(); }},
  };
  for (const Case& c : cases) {
    SetLiveValues(save);
    g_Stage = 2;
    g_NearLayout.fill(5);
    g_ArcanaCards[7].pieces = 40;
    ASSERT_TRUE(c.write()) << c.name;
    const Bytes before = ReadFileBytes(c.path);
    ASSERT_FALSE(before.empty()) << c.name;
    const std::string temporary = std::string(c.path) + ".tmp";
    fs::create_directory(temporary);
    g_ContinueCount += 1;
    save.heroineParams.bits[0] += 1;
    g_NearLayout.fill(6);
    g_ArcanaCards[7].pieces += 1;
    EXPECT_FALSE(c.write()) << c.name;
    EXPECT_EQ(ReadFileBytes(c.path), before) << c.name;
    EXPECT_TRUE(fs::is_directory(temporary)) << c.name;
    EXPECT_EQ(save.writer, nullptr) << c.name;
    fs::remove(temporary);
  }
  g_ArcanaCards[7].pieces = 0;
  EXPECT_TRUE(boxes_.empty());
}

// A save whose new file, once made, cannot be looked at or opened as a
// stream (a disk error) is refused, and leaves nothing: the old file byte
// for byte and no temporary file beside it.
TEST_F(SaveDataTest, ASaveWhoseNewFileFailsLeavesNothingBehind) {
  SaveData save;
  const std::vector<SaveCase> cases = AllSaves(save);
  for (const plat::NewFileFault fault : {plat::NewFileFault::Look, plat::NewFileFault::Stream}) {
    for (const SaveCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fault == plat::NewFileFault::Look ? ", look" : ", stream"));
      SetLiveValues(save);
      g_Stage = 2;
      Bytes old(c.size);
      for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 29 + 3);
      WriteFileBytes(c.path, old);
      {
        const plat::test::NewFilesFail badNewFile(fault);
        EXPECT_FALSE(c.write());
      }
      EXPECT_EQ(ReadFileBytes(c.path), old);
      EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp"));
      EXPECT_EQ(save.writer, nullptr);
      // The same save goes through once the disk is well.
      EXPECT_TRUE(c.write());
      EXPECT_NE(ReadFileBytes(c.path), old);
      EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp"));
    }
  }
}

// Each save reaches its file in one write, whether it makes the file or
// keeps part of the old one: a write a field at a time cost two system calls
// a field, and each widened the moment in which a kill leaves the new file
// half written beside the old.
TEST_F(SaveDataTest, EverySaveReachesItsFileInOneWrite) {
  if (plat::test::WriteCallsSoFar() < 0) GTEST_SKIP() << "the kernel keeps no count of write calls";
  SaveData save;
  SetLiveValues(save);
  g_Stage = 2;
  for (const char* when : {"new file", "over the old one"}) {
    for (const SaveCase& c : AllSaves(save)) {
      SCOPED_TRACE(std::string(c.name) + ", " + when);
      const long long before = plat::test::WriteCallsSoFar();
      EXPECT_TRUE(c.write());
      EXPECT_EQ(plat::test::WriteCallsSoFar() - before, 1);
      EXPECT_EQ(ReadFileBytes(c.path).size(), c.size);
    }
  }
  EXPECT_TRUE(boxes_.empty());
}

// A writer that copies the rest of the old file (the heroine table's, and
// the layouts' that keep the other stages' slots) writes nothing when the
// old file's read fails: what it read is not the file, and the file stays.
// The failure is a real one: the save's name leads to the program's own
// memory at address 0, which the kernel refuses to read with an I/O error,
// as a bad sector does. A file that simply ends early is copied as far as
// it goes, the new bytes written at their place past it.
TEST_F(SaveDataTest, AnOldFileWhoseReadFailsIsNotWrittenOver) {
  SaveData save;
  SetLiveValues(save);
  g_Stage = 2;
  g_NearLayout.fill(5);
  g_MiddleLayout.fill(6);
  g_FarLayout.fill(7);
  Bytes table(252, 0);
  for (int i = 0; i < 63; ++i) PutLe32(table, 4 * static_cast<std::size_t>(i), 0x11000000u + static_cast<std::uint32_t>(i));
  Bytes layouts(768, 5);
  std::fill(layouts.begin() + 256, layouts.begin() + 512, 6);
  std::fill(layouts.begin() + 512, layouts.end(), 7);
  struct Case {
    const char* name;
    const char* path;
    std::function<bool()> write;
    std::size_t at;  // where the writer's own bytes go
    const Bytes& own;
  } const cases[] = {
      {"heroine table", kSystemFilePath, [&save] { return save.WriteSystemBlock(); }, 72, table},
      {"stage layouts", kStageFilePath, [&save] { return save.SaveStageFile(); }, 768, layouts},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(c.path)) << c.name;
    plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
    std::FILE* file = plat::OpenSaveFileForReading(c.path, &status);
    ASSERT_EQ(status, plat::SaveFileStatus::Opened) << c.name;
    std::fclose(file);

    EXPECT_FALSE(c.write()) << c.name;
    EXPECT_TRUE(plat::test::IsFileWhoseReadFails(c.path)) << c.name << ": the link was replaced";
    EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp")) << c.name;
    EXPECT_EQ(save.writer, nullptr) << c.name;
    fs::remove(c.path);

    // Ten bytes of a file cut short: kept, zeros up to the writer's place.
    const Bytes cut = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    WriteFileBytes(c.path, cut);
    EXPECT_TRUE(c.write()) << c.name;
    Bytes expected(c.at, 0);
    std::copy(cut.begin(), cut.end(), expected.begin());
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    EXPECT_EQ(ReadFileBytes(c.path), expected) << c.name;
    fs::remove(c.path);
  }
  EXPECT_TRUE(boxes_.empty());
}

// A save that keeps what the old file holds first looks at it. A look that
// fails (a disk error on the file's entry) is not "no file yet": the save
// writes nothing, the file stays as it was, and the player is told that the
// saves cannot be read. Each save in a run of its own, the fault injected
// at the save.
TEST_F(SaveDataTest, ASaveWhoseLookAtTheOldFileFailsWritesNothing) {
  SaveData save;
  for (const SaveCase& c : SystemFolderSaves(save)) {
    // A program's start: nothing found unreadable yet.
    ResetSaveRecordToInitialValues();
    boxes_.clear();
    SetLiveValues(save);
    g_Stage = 2;
    Bytes old(c.size);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 31 + 7);
    WriteFileBytes(c.path, old);
    {
      const plat::test::OpensFail badEntry(c.path, EIO);
      EXPECT_FALSE(c.write()) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(c.path), old) << c.name;
    EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp")) << c.name;
    EXPECT_EQ(save.writer, nullptr) << c.name;
    ASSERT_EQ(boxes_.size(), 1u) << c.name;
    EXPECT_EQ(boxes_[0].text, plat::Cp932ToUtf8("セーブデータを読み込めませんでした。今回のプレイ内容は保存されません"));
  }
}

// A file that opens but whose read fails (a disk error) is one that cannot
// be read, not an empty one: its loader takes nothing from it and keeps
// what it had, the player is told once, the file is marked, and the save
// that follows leaves it as it is. Read at a stage start (the layouts, then
// the editor's F3) and by the editor's table (then its write at the next
// stage start).
TEST_F(SaveDataTest, ALoadWhoseReadFailsTakesNothingIsToldOnceAndTheFileStays) {
  SaveData save;
  struct Case {
    const char* name;
    const char* path;
    const bool& mark;
    std::function<void()> load;
    std::function<void()> expectKept;
    std::function<bool()> save;
  } const cases[] = {
      {"stage layouts", kStageFilePath, g_UnreadableSaves.stage,
       [] {
         g_Stage = 2;
         g_NearLayout.fill(3);
         g_MiddleLayout.fill(4);
         g_FarLayout.fill(5);
         g_SaveData.LoadStageFile();
       },
       [] {
         for (int i = 0; i < kLayoutSize; ++i) {
           const auto at = static_cast<std::size_t>(i);
           ASSERT_EQ(g_NearLayout[at], 3) << i;
           ASSERT_EQ(g_MiddleLayout[at], 4) << i;
           ASSERT_EQ(g_FarLayout[at], 5) << i;
         }
       },
       [] { return g_SaveData.SaveStageFile(); }},
      {"heroine table", kSystemFilePath, g_UnreadableSaves.system,
       [&save] {
         for (int i = 0; i < HeroineParamTable::kValues; ++i) {
           save.heroineParams.bits[static_cast<std::size_t>(i)] = 0x22000000u + static_cast<std::uint32_t>(i);
         }
         save.ReadSystemBlock();
       },
       [&save] {
         for (int i = 0; i < HeroineParamTable::kValues; ++i) {
           ASSERT_EQ(save.heroineParams.bits[static_cast<std::size_t>(i)], 0x22000000u + static_cast<std::uint32_t>(i)) << i;
         }
       },
       [&save] { return save.WriteSystemBlock(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSaveRecordToInitialValues();
    boxes_.clear();
    ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(c.path));
    c.load();
    c.expectKept();
    EXPECT_TRUE(c.mark);
    c.load();  // read again: not told again
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "error");
    EXPECT_EQ(boxes_[0].text, plat::Cp932ToUtf8("セーブデータを読み込めませんでした。今回のプレイ内容は保存されません"));
    EXPECT_FALSE(c.save());
    EXPECT_TRUE(plat::test::IsFileWhoseReadFails(c.path)) << "written over";
    EXPECT_FALSE(fs::exists(std::string(c.path) + ".tmp"));
    EXPECT_EQ(boxes_.size(), 1u);
    fs::remove(c.path);
  }
}

// A file longer than its record keeps every byte the save does not write,
// its tail too, as an update in place would: only the heroine table of
// system.bin, only the current stage's slot of stage.bin change.
TEST_F(SaveDataTest, ASaveIntoALongerFileKeepsItsTail) {
  SaveData save;
  SetLiveValues(save);
  g_Stage = 3;
  g_NearLayout.fill(5);
  g_MiddleLayout.fill(6);
  g_FarLayout.fill(7);
  struct Case {
    const char* name;
    const char* path;
    std::size_t length;
    std::size_t at;  // where the save's own bytes go
    Bytes own;
    std::function<bool()> write;
  };
  Bytes table(252);
  for (std::size_t i = 0; i < 63; ++i) PutLe32(table, 4 * i, 0x11000000u + static_cast<std::uint32_t>(i));
  Bytes layouts(768, 5);
  std::fill(layouts.begin() + 256, layouts.begin() + 512, 6);
  std::fill(layouts.begin() + 512, layouts.end(), 7);
  const Case cases[] = {
      {"stage.bin", kStageFilePath, 5476, 2 * 768, layouts, [&save] { return save.SaveStageFile(); }},
      {"system.bin", kSystemFilePath, 328 + 40, 72, table, [&save] { return save.WriteSystemBlock(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes old(c.length);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 7 + 1);
    WriteFileBytes(c.path, old);
    ASSERT_TRUE(c.write());
    Bytes expected = old;
    std::copy(c.own.begin(), c.own.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.at));
    EXPECT_EQ(ReadFileBytes(c.path), expected);
  }
  // The 100 bytes past the seven slots, exactly as they were.
  const Bytes file = ReadFileBytes(kStageFilePath);
  ASSERT_EQ(file.size(), 5476u);
  for (std::size_t i = 5376; i < 5476; ++i) EXPECT_EQ(file[i], static_cast<unsigned char>(i * 7 + 1)) << i;
}

// Told once per file in a run, whatever the number of failed tries, in a
// box captioned "error" that names the file; a file found unreadable was
// told of then (nothing will be saved) and is not told of again.
TEST_F(SaveDataTest, AFailedSaveIsToldOncePerFileInARun) {
  for (int round = 0; round < 3; ++round) {
    TellSaveFailed(SaveFile::Arcana);
    TellSaveFailed(SaveFile::System);
    TellSaveFailed(SaveFile::Stage);
  }
  const char* const expected[] = {
      "アルカナデータ(system/MinorArcanaData.bin)の書き込みに失敗しました",
      "セーブデータ(system/system.bin)の書き込みに失敗しました",
      "ステージデータ(system/stage.bin)の書き込みに失敗しました",
  };
  ASSERT_EQ(boxes_.size(), std::size(expected));
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    EXPECT_EQ(boxes_[i].text, plat::Cp932ToUtf8(expected[i])) << i;
    EXPECT_EQ(boxes_[i].caption, "error") << i;
  }

  boxes_.clear();
  ResetSaveRecordToInitialValues();
  g_UnreadableSaves.system = true;
  TellSaveFailed(SaveFile::System);
  EXPECT_TRUE(boxes_.empty());
  TellSaveFailed(SaveFile::Stage);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(SaveDataTest, NewStageFileHoldsTheCurrentSlotAndOnesElsewhere) {
  for (int i = 0; i < kLayoutSize; ++i) {
    g_NearLayout[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i);
    g_MiddleLayout[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(-i);
    g_FarLayout[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i ^ 0x5A);
  }
  g_Stage = 3;
  SaveData save;
  save.SaveStageFile();
  const Bytes file = ReadFileBytes(kStageFilePath);
  ASSERT_EQ(file.size(), 5376u);
  for (std::size_t at = 0; at < file.size(); ++at) {
    const std::size_t slot = at / 768 + 1;
    const std::size_t table = at % 768 / 256;
    const std::size_t i = at % 256;
    unsigned char want = 0x01;
    if (slot == 3) {
      const auto& layout = table == 0 ? g_NearLayout : (table == 1 ? g_MiddleLayout : g_FarLayout);
      want = static_cast<unsigned char>(layout[i]);
    }
    ASSERT_EQ(file[at], want) << "byte " << at;
  }

  // An existing file: only the current slot is rewritten, and it reads back.
  g_Stage = 7;
  g_NearLayout.fill(7);
  g_MiddleLayout.fill(8);
  g_FarLayout.fill(9);
  save.SaveStageFile();
  const Bytes after = ReadFileBytes(kStageFilePath);
  ASSERT_EQ(after.size(), 5376u);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + 6 * 768, after.begin()));
  EXPECT_EQ(after[6 * 768], 7);
  EXPECT_EQ(after[6 * 768 + 256], 8);
  EXPECT_EQ(after[5375], 9);

  g_Stage = 3;
  save.LoadStageFile();
  EXPECT_EQ(g_NearLayout[5], 5);
  EXPECT_EQ(g_MiddleLayout[5], -5);
  EXPECT_EQ(g_FarLayout[255], static_cast<std::int8_t>(255 ^ 0x5A));
}

TEST_F(SaveDataTest, MissingOrShortStageFileKeepsTheTables) {
  g_Stage = 2;
  g_NearLayout.fill(1);
  g_MiddleLayout.fill(1);
  g_FarLayout.fill(1);
  SaveData save;
  save.LoadStageFile();
  EXPECT_EQ(g_NearLayout[0], 1);
  EXPECT_FALSE(fs::exists(kStageFilePath));

  // The file ends 100 bytes into stage 2's middle table.
  Bytes file(768 + 256 + 100, 0x22);
  WriteFileBytes(kStageFilePath, file);
  save.LoadStageFile();
  EXPECT_EQ(g_NearLayout[255], 0x22);
  EXPECT_EQ(g_MiddleLayout[99], 0x22);
  EXPECT_EQ(g_MiddleLayout[100], 1);
  EXPECT_EQ(g_FarLayout[0], 1);

  // A stage without a slot touches nothing.
  g_Stage = 0;
  save.SaveStageFile();
  EXPECT_EQ(ReadFileBytes(kStageFilePath).size(), file.size());
}

TEST_F(SaveDataTest, EnvironmentFileOfTheGameMovesTheSameBytesAndNormalises) {
  SaveData save;
  save.WriteEnvironmentFile(16, 2, 1, 0, 1, 0, 1, 0, 1, 0, 1);
  EXPECT_EQ(ReadFileBytes(kEnvironmentFilePath),
            (Bytes{16, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                   1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

  struct Case {
    std::int32_t colour, quality, wantColour, wantQuality;
  };
  for (const Case& c : {Case{24, -1, 32, 0}, Case{16, 9, 16, 3}, Case{0, 3, 32, 3}}) {
    save.WriteEnvironmentFile(c.colour, c.quality, 0, 0, 0, 5, 0, 0, 0, 0, 0);
    std::int32_t v[11] = {};
    save.ReadEnvironmentFile(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
    EXPECT_EQ(v[0], c.wantColour);
    EXPECT_EQ(v[1], c.wantQuality);
    EXPECT_EQ(v[5], 5);  // the switches stay as stored
  }

  // Three whole values: the rest keep the values read before.
  WriteFileBytes(kEnvironmentFilePath, Bytes{16, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9});
  std::int32_t v[11] = {32, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
  save.ReadEnvironmentFile(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]);
  EXPECT_EQ((std::vector<std::int32_t>(v, v + 11)), (std::vector<std::int32_t>{16, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(save.reader, nullptr);
}

// Save files that are there but cannot be read (a FIFO, which would also
// block the start; a folder) are never taken for missing ones: the run goes
// on with defaults, nothing is written over them, and the player is told
// once.
TEST_F(SaveDataTest, UnreadableSaveFilesAreLeftAloneForTheRunAndReportedOnce) {
  fs::create_directory("system");
  ASSERT_EQ(mkfifo(kSystemFilePath, 0666), 0);
  fs::create_directory(kArcanaFilePath);
  ASSERT_EQ(mkfifo(kStageFilePath, 0666), 0);

  SaveData save;
  g_HighestStage = 0;
  save.LoadSystemFile();
  ExpectDefaultTable(save.heroineParams);
  EXPECT_EQ(save.settings, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
  g_ArcanaCards[4].pieces = 99;
  LoadArcanaData();
  EXPECT_EQ(g_ArcanaCards[4].pieces, 0);
  EXPECT_TRUE(g_UnreadableSaves.system);
  EXPECT_TRUE(g_UnreadableSaves.arcana);

  g_HighestStage = 4;
  save.WriteSystemFile();
  save.WriteSystemBlock();
  SaveArcanaData();
  g_Stage = 2;
  save.LoadStageFile();
  save.SaveStageFile();
  EXPECT_EQ(fs::status(kSystemFilePath).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status(kStageFilePath).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(kArcanaFilePath));
  EXPECT_EQ(std::distance(fs::directory_iterator("system"), fs::directory_iterator()), 3)
      << "no temporary file left behind";

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "error");
  EXPECT_EQ(boxes_[0].text, plat::Cp932ToUtf8("セーブデータを読み込めませんでした。今回のプレイ内容は保存されません"));
}

// Left alone for the whole run: a file that becomes readable later in the
// run is still not written over.
TEST_F(SaveDataTest, AFileFoundUnreadableStaysUntouchedEvenOnceReadable) {
  WriteFileBytes(kSystemFilePath, ExpectedSystemFile());
  plat::test::AsOrdinaryUser([this] {
    ASSERT_EQ(chmod(kSystemFilePath, 0), 0);
    SaveData save;
    save.LoadSystemFile();
    ASSERT_EQ(chmod(kSystemFilePath, 0644), 0);
    save.WriteSystemFile();
    EXPECT_EQ(ReadFileBytes(kSystemFilePath), ExpectedSystemFile());
    EXPECT_EQ(boxes_.size(), 1u);
  });
}

// Saves replace the file by name: the old file is never cut short in place
// (a second link to it keeps the old bytes whole).
TEST_F(SaveDataTest, SavesReplaceTheOldFileInsteadOfRewritingIt) {
  SaveData save;
  SetLiveValues(save);
  save.WriteSystemFile();
  SaveArcanaData();
  ASSERT_EQ(link(kSystemFilePath, "system-before.bin"), 0);
  ASSERT_EQ(link(kArcanaFilePath, "arcana-before.bin"), 0);
  const Bytes arcanaBefore = ReadFileBytes(kArcanaFilePath);
  g_HighestStage = 1;
  save.WriteSystemFile();
  save.WriteSystemBlock();
  g_ArcanaCards[0].pieces += 1;
  SaveArcanaData();
  g_ArcanaCards[0].pieces -= 1;
  EXPECT_EQ(ReadFileBytes("system-before.bin"), ExpectedSystemFile());
  EXPECT_EQ(ReadFileBytes("arcana-before.bin"), arcanaBefore);
  EXPECT_NE(ReadFileBytes(kSystemFilePath), ExpectedSystemFile());
  EXPECT_EQ(std::distance(fs::directory_iterator("system"), fs::directory_iterator()), 2);
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
