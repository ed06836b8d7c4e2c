#include "setup/settings_dialog.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "setup/environment_file.h"
#include "testing/dialog_hand.h"
#include "testing/read_fault.h"

namespace {

namespace fs = std::filesystem;

// The template as it lies beside this test's source.
std::string TemplatePath() {
  const char* source = std::getenv("QUINTARA_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/setup/settings_dialog.ui";
}

std::vector<unsigned char> LittleEndian(const std::vector<std::int32_t>& values) {
  std::vector<unsigned char> bytes;
  for (std::int32_t v : values) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(u >> shift));
  }
  return bytes;
}

std::vector<unsigned char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "quintara_dlg_XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// What the dialog shows: the three groups' indices and the eight boxes in
// file order (voices, effects, music, dialog at start, replay, fps, damage,
// vsync).
struct Shown {
  int colour = -1, quality = -1, display = -1;
  std::vector<bool> checks;
};

Shown Look(plat::DialogWindow& w) {
  Shown s;
  s.colour = plat::DialogRadioIndex(w, 1010);
  s.quality = plat::DialogRadioIndex(w, 1015);
  s.display = plat::DialogRadioIndex(w, 1011);
  for (int id : {1007, 1008, 1009, 1013, 1019, 1018, 1017, 1020}) {
    s.checks.push_back(plat::DialogIsChecked(w, id));
  }
  return s;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
    old_ = fs::current_path();
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    fs::current_path(dir_);
  }
  void TearDown() override {
    plat::SetDialogAutomation(nullptr);
    if (dir_.empty()) return;
    fs::current_path(old_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs the dialog; `script` looks and clicks once it shows.
  int Run(CButtonDlg& dialog, const std::function<void(plat::DialogWindow&)>& script) {
    plat::SetDialogAutomation(script);
    return dialog.DoModal();
  }

  fs::path old_;
  std::string dir_;
};

TEST_F(SettingsDialogTest, NoFileShowsTheDefaultsAndOkWritesThem) {
  CButtonDlg dialog(TemplatePath());
  Shown shown;
  const int result = Run(dialog, [&](plat::DialogWindow& w) {
    shown = Look(w);
    plat::DialogClick(w, plat::kDialogOk);
  });
  EXPECT_EQ(result, plat::kDialogOk);
  EXPECT_EQ(shown.colour, 1);   // 32-bit
  EXPECT_EQ(shown.quality, 0);
  EXPECT_EQ(shown.display, 0);  // full screen
  EXPECT_EQ(shown.checks, (std::vector<bool>{false, false, false, true, false, false, true, true}));
  EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({32, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1}));
}

TEST_F(SettingsDialogTest, ShowsTheFileAndAnyColourButSixteenAsThirtyTwoBit) {
  WriteFile(kEnvironmentFilePath, LittleEndian({24, 2, 1, 0, 1, 1, 0, 1, 1, 0, 0}));
  CButtonDlg dialog(TemplatePath());
  Shown shown;
  Run(dialog, [&](plat::DialogWindow& w) {
    shown = Look(w);
    plat::DialogClick(w, plat::kDialogOk);
  });
  EXPECT_EQ(shown.colour, 1);
  EXPECT_EQ(shown.quality, 2);
  EXPECT_EQ(shown.display, 1);
  EXPECT_EQ(shown.checks, (std::vector<bool>{true, false, true, false, true, true, false, false}));
  EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({32, 2, 1, 0, 1, 1, 0, 1, 1, 0, 0}));
}

TEST_F(SettingsDialogTest, ClickedControlsAreWhatOkStores) {
  CButtonDlg dialog(TemplatePath());
  std::int32_t effectsAfterClick = -1, windowedAfterClick = -1, qualityAfterClick = -1;
  Run(dialog, [&](plat::DialogWindow& w) {
    plat::DialogClick(w, 1010);  // 16-bit
    plat::DialogClick(w, 1008);  // effects off
    plat::DialogClick(w, 1012);  // windowed
    plat::DialogClick(w, 1006);  // third quality button
    plat::DialogClick(w, 1013);  // dialog at start off
    plat::DialogClick(w, 1020);  // vertical sync off
    // The members follow every click.
    effectsAfterClick = dialog.m_EffectsOff;
    windowedAfterClick = dialog.m_Windowed;
    qualityAfterClick = dialog.m_Quality;
    plat::DialogClick(w, plat::kDialogOk);
  });
  EXPECT_EQ(effectsAfterClick, 1);
  EXPECT_EQ(windowedAfterClick, 1);
  EXPECT_EQ(qualityAfterClick, 2);
  EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({16, 2, 0, 1, 0, 1, 0, 0, 0, 1, 0}));
}

TEST_F(SettingsDialogTest, ShortFileLeavesTheDefaultsBeyondItsEnd) {
  WriteFile(kEnvironmentFilePath, LittleEndian({16, 1, 1}));
  CButtonDlg dialog(TemplatePath());
  Run(dialog, [&](plat::DialogWindow& w) { plat::DialogClick(w, plat::kDialogOk); });
  EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({16, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1}));
}

TEST_F(SettingsDialogTest, ValuesMatchingNoButtonStillShowOneCheckedPerGroup) {
  struct Case {
    std::int32_t quality, windowed;
    int shownQuality, shownDisplay;
  };
  const Case cases[] = {{7, 5, 3, 1}, {-1, -1, 0, 1}, {4, 0, 3, 0}};
  for (const Case& c : cases) {
    WriteFile(kEnvironmentFilePath, LittleEndian({32, c.quality, 0, 0, 0, c.windowed, 1, 0, 0, 1, 1}));
    CButtonDlg dialog(TemplatePath());
    Shown shown;
    Run(dialog, [&](plat::DialogWindow& w) {
      shown = Look(w);
      plat::DialogClick(w, plat::kDialogOk);
    });
    EXPECT_EQ(shown.quality, c.shownQuality) << c.quality;
    EXPECT_EQ(shown.display, c.shownDisplay) << c.windowed;
    EXPECT_EQ(ReadFile(kEnvironmentFilePath),
              LittleEndian({32, c.shownQuality, 0, 0, 0, c.shownDisplay, 1, 0, 0, 1, 1}));
  }
}

// OK that cannot save says so in a box, then closes as OK does; an OK that
// saves says nothing. A folder in the file's place cannot be read either,
// which the dialog says as it opens.
TEST_F(SettingsDialogTest, OkThatCannotSaveTellsThePlayer) {
  std::vector<plat::MessageBoxRecord> boxes;
  plat::SetMessageBoxHandler([&boxes](const plat::MessageBoxRecord& box) { boxes.push_back(box); });
  auto ok = [](plat::DialogWindow& w) { plat::DialogClick(w, plat::kDialogOk); };
  CButtonDlg saved(TemplatePath());
  EXPECT_EQ(Run(saved, ok), plat::kDialogOk);
  EXPECT_TRUE(boxes.empty());
  fs::remove_all("system");
  fs::create_directories(kEnvironmentFilePath);  // a folder in its place
  CButtonDlg refused(TemplatePath());
  EXPECT_EQ(Run(refused, ok), plat::kDialogOk);
  plat::SetMessageBoxHandler({});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, reinterpret_cast<const char*>(
                               u8"設定ファイル(system/environment.bin)を読み込めませんでした。初期設定を表示します。"
                               u8"OKを押すと表示した設定で上書きします"));
  EXPECT_EQ(boxes[1].text,
            reinterpret_cast<const char*>(
                u8"設定ファイル(system/environment.bin)に書き込めませんでした。設定は変更されていません"));
  for (const plat::MessageBoxRecord& box : boxes) EXPECT_EQ(box.caption, "error");
  EXPECT_TRUE(fs::is_directory(kEnvironmentFilePath));
}

// Settings that are there but cannot be read (a disk error on the file's
// open or its read) are no first start the player is not told of: the box
// says so once, before the dialog shows the first start's values, and the
// file stays byte for byte until the player's OK writes what is shown.
TEST_F(SettingsDialogTest, SettingsThatCannotBeReadAreToldBeforeOkWritesOverThem) {
  // 16-bit colour, quality 2, voices and music off, windowed, replays
  // collected, frame rate shown.
  const std::vector<unsigned char> players = LittleEndian({16, 2, 1, 0, 1, 1, 1, 1, 1, 0, 0});
  const std::string told = reinterpret_cast<const char*>(
      u8"設定ファイル(system/environment.bin)を読み込めませんでした。初期設定を表示します。"
      u8"OKを押すと表示した設定で上書きします");
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "read");
    WriteFile(kEnvironmentFilePath, players);
    std::vector<plat::MessageBoxRecord> boxes;
    std::vector<unsigned char> fileAtTheBox;
    plat::SetMessageBoxHandler([&](const plat::MessageBoxRecord& box) {
      boxes.push_back(box);
      fileAtTheBox = ReadFile(kEnvironmentFilePath);
    });
    CButtonDlg dialog(TemplatePath());
    Shown shown;
    std::size_t boxesWhenShown = 0;
    std::vector<unsigned char> fileWhenShown;
    const auto look = [&](plat::DialogWindow& w) {
      shown = Look(w);
      boxesWhenShown = boxes.size();
      fileWhenShown = ReadFile(kEnvironmentFilePath);
      plat::DialogClick(w, plat::kDialogOk);
    };
    if (open) {
      const plat::test::OpensFail badEntry(kEnvironmentFilePath, EIO);
      Run(dialog, look);
    } else {
      const plat::test::ReadsFailAt badSector(8);
      Run(dialog, look);
    }
    plat::SetMessageBoxHandler({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, told);
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(boxesWhenShown, 1u);
    EXPECT_EQ(fileAtTheBox, players);
    EXPECT_EQ(fileWhenShown, players);
    // The first start's values, shown and then written by OK.
    EXPECT_EQ(shown.colour, 1);
    EXPECT_EQ(shown.quality, 0);
    EXPECT_EQ(shown.display, 0);
    EXPECT_EQ(shown.checks, (std::vector<bool>{false, false, false, true, false, false, true, true}));
    EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({32, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1}));
  }
}

TEST_F(SettingsDialogTest, MissingTemplateOpensNothingAndWritesNothing) {
  CButtonDlg dialog("no_such_template.ui");
  EXPECT_EQ(dialog.DoModal(), plat::kDialogNotOpened);
  EXPECT_FALSE(fs::exists("system"));
}

TEST_F(SettingsDialogTest, StartUpDialogUsesTheTemplateBesideTheProgram) {
  // The build puts the template beside the programs, this test program too.
  if (!fs::exists(plat::PathBesideProgram(kSettingsTemplateFile))) GTEST_SKIP() << "no template";
  plat::SetDialogAutomation([](plat::DialogWindow& w) {
    plat::DialogClick(w, 1009);
    plat::DialogClick(w, plat::kDialogOk);
  });
  RunSettingsDialog();
  EXPECT_EQ(ReadFile(kEnvironmentFilePath), LittleEndian({32, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1}));
}

// Cancel, Esc and the close box end the process with 0 and touch nothing.
TEST(SettingsDialogDeathTest, CancelEscAndCloseBoxExitWithZeroAndWriteNothing) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process runs this body again: it finds the folder by name.
  const char* inherited = std::getenv("QUINTARA_DIALOG_DEATH_DIR");
  const std::string dir = inherited != nullptr ? inherited : MakeTempDir();
  ASSERT_FALSE(dir.empty());
  setenv("QUINTARA_DIALOG_DEATH_DIR", dir.c_str(), 1);
  const std::string file = dir + "/system/environment.bin";
  const std::vector<unsigned char> before = LittleEndian({16, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  WriteFile(file.c_str(), before);

  const std::vector<std::function<void(plat::DialogWindow&)>> ways = {
      [](plat::DialogWindow& w) {
        plat::DialogClick(w, 1014);  // a change that must not be stored
        plat::DialogClick(w, plat::kDialogCancel);
      },
      [](plat::DialogWindow& w) {
        plat::DialogClick(w, 1014);
        plat::DialogPressEscape(w);
      },
      [](plat::DialogWindow& w) {
        plat::DialogClick(w, 1014);
        plat::DialogCloseBox(w);
      },
  };
  for (const auto& way : ways) {
    EXPECT_EXIT(
        {
          fs::current_path(dir);
          plat::SetDialogAutomation(way);
          CButtonDlg dialog(TemplatePath());
          dialog.DoModal();
          std::exit(3);  // the dialog returned: wrong
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(file.c_str()), before);
  }
  if (inherited == nullptr) {
    unsetenv("QUINTARA_DIALOG_DEATH_DIR");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

// The settings program without its template: no dialog, nothing written,
// and a start that failed: said on stderr, with a failure's status.
TEST(SetupProgram, WithoutTemplateSaysSoAndEndsWithAFailure) {
  // The programs and this test program share the build folder.
  const fs::path program = plat::PathBesideProgram("setup");
  if (!fs::exists(program)) GTEST_SKIP() << "setup not built";
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  fs::create_directory("game");
  fs::copy_file(program, "game/setup");
  fs::current_path("game");
  const int status = plat::test::RunProgram({(fs::current_path() / "setup").string()}, "../said.txt");
  fs::current_path("..");
  const plat::test::Bytes said = plat::test::ReadFileBytes("said.txt");
  const std::string text(said.begin(), said.end());
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE) << text;
  EXPECT_NE(text.find("setup: the settings dialog's layout could not be read (" +
                      (fs::current_path() / "game" / kSettingsTemplateFile).string() + ")"),
            std::string::npos)
      << text;
  EXPECT_FALSE(fs::exists("game/system"));
}

}  // namespace
