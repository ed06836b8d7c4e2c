#include "flow/game_app.h"

#include <gtest/gtest.h>

#include <errno.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "core/asset_test_device.h"
#include "core/globals.h"
#include "core/glyph_texture.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "flow/transition.h"
#include "platform/clock.h"
#include "records/arcana_collection.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/pack.h"
#include "platform/single_instance.h"
#include "platform/test_files.h"
#include "setup/environment_file.h"
#include "testing/read_fault.h"

namespace {

// Records every step and message; a named step can be made to fail.
class FakeHost final : public StartupHost {
 public:
  explicit FakeHost(std::string failing = {}) : failing_(std::move(failing)) {}

  bool InstallPsgpHook() override { return Step("psgp"); }
  bool ReadEnvironmentFile() override {
    Step("environment");
    environmentReads += 1;
    if (environmentReads == unreadableRead) return false;
    if (environmentReads == 1) g_ShowSettingsAtStart = fileAsksForDialog;
    return true;
  }
  void RunSettingsDialog() override { Step("dialog"); }
  bool OpenPack() override { return Step("pack"); }
  void LoadSystemFile() override {
    Step("system file");
    stateAtSystemFile = static_cast<int>(g_GameState);
  }
  void InitGame() override { Step("init game"); }
  bool IsFirstInstance() override { return Step("single instance"); }
  bool RegisterWindowClass() override { return Step("window class"); }
  void CreateMainWindow() override { Step("window"); }
  bool CreateGraphicsSystem() override { return Step("graphics"); }
  bool CreateDevice(DeviceContext&) override { return Step("device"); }
  bool CreateRenderResources(RenderResources&, DeviceContext&) override { return Step("resources"); }
  void RenderFirstFrame(RenderResources&, DeviceContext&) override { Step("first frame"); }
  void InitLoadingScreen() override { Step("loading screen"); }
  void PublishMainWindow() override { Step("main window"); }
  void StartSound() override { Step("sound"); }
  void InitInput() override { Step("input"); }
  void InstallFontAndLoadAssets() override { Step("font and assets"); }
  int RunMainLoop(DeviceContext&, RenderResources&) override {
    Step("loop");
    return 0;
  }
  void ShowMessage(const char* text, const char* caption) override {
    messages.push_back(std::string(text) + " | " + (caption ? caption : "(default)"));
  }

  std::vector<std::string> steps;
  std::vector<std::string> messages;
  int fileAsksForDialog = 0;
  int environmentReads = 0;
  int unreadableRead = 0;  // the read (1 or 2) that finds the file unreadable
  int stateAtSystemFile = -1;

 private:
  bool Step(const char* name) {
    steps.emplace_back(name);
    return failing_ != name;
  }
  std::string failing_;
};

const std::vector<std::string> kFullStart = {
    "psgp",   "environment", "pack", "system file", "init game",  "single instance", "window class",
    "window", "graphics",    "device",      "resources",      "first frame",     "loading screen",
    "main window", "sound",  "input",       "font and assets", "loop"};

std::vector<std::string> StepsUpTo(const std::string& last) {
  std::vector<std::string> out;
  for (const std::string& s : kFullStart) {
    out.push_back(s);
    if (s == last) break;
  }
  return out;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalsToInitialValues(); }
  void TearDown() override { ResetGlobalsToInitialValues(); }
};

TEST_F(StartupTest, RunsEveryStepInOrderAndEndsWithTheLoopsCode) {
  plat::FakeClock clock(1234);
  plat::ScopedClock use(clock);
  FakeHost host;
  g_EditorMode = 1;
  EXPECT_EQ(RunGame(host), 0);
  EXPECT_EQ(host.steps, kFullStart);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.stateAtSystemFile, 11);  // the logo state is set before the system file
  EXPECT_EQ(g_GameState, GameState::OpeningLogo);
  EXPECT_EQ(g_EditorMode, 0);
  EXPECT_EQ(g_SecondStart, 1234u);  // pacing counts from the program's start
}

TEST_F(StartupTest, AFileThatAsksForTheDialogShowsItAndIsReadAgain) {
  FakeHost host;
  host.fileAsksForDialog = 1;
  RunGame(host);
  std::vector<std::string> expected = {"psgp", "environment", "dialog", "environment", "pack", "system file"};
  EXPECT_EQ(std::vector<std::string>(host.steps.begin(), host.steps.begin() + 6), expected);
}

TEST_F(StartupTest, AMissingFileKeepsTheDialogSettingAndShowsTheDialog) {
  // The fake's file holds the value of a missing file: the initial 1.
  FakeHost host;
  host.fileAsksForDialog = g_ShowSettingsAtStart;
  RunGame(host);
  EXPECT_EQ(host.steps[2], "dialog");
  EXPECT_EQ(g_ColourDepth, 32);
  EXPECT_EQ(g_Windowed, 1);
}

// Settings that are there but cannot be read are told of and start-up goes
// on. Found so at the first read it is no first start: the dialog, whose OK
// would write over them, does not come up.
TEST_F(StartupTest, SettingsThatCannotBeReadAreToldAndStartUpGoesOn) {
  struct Case {
    int unreadableRead;
    std::vector<std::string> steps;
  } const cases[] = {
      {1, {"psgp", "environment", "pack", "system file"}},
      {2, {"psgp", "environment", "dialog", "environment", "pack", "system file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unreadableRead);
    ResetGlobalsToInitialValues();
    FakeHost host;
    host.fileAsksForDialog = 1;
    host.unreadableRead = c.unreadableRead;
    EXPECT_EQ(RunGame(host), 0);
    const auto shown = static_cast<std::ptrdiff_t>(c.steps.size());
    EXPECT_EQ(std::vector<std::string>(host.steps.begin(), host.steps.begin() + shown), c.steps);
    EXPECT_EQ(host.steps.back(), "loop");
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"設定ファイル(system/environment.bin)を読み込めませんでした | error"}));
  }
}

// Each failure ends the program after its box with a failure's status: a
// script or launcher that starts the game tells it from a normal end.
TEST_F(StartupTest, EachFailureShowsItsMessageAndEndsWithAFailure) {
  struct Case {
    const char* step;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"psgp", {"PSGP、D3DXPSGPの無効化に失敗しました。処理を終了します | error"}},
      {"pack", {"データファイルを読み込めませんでした。ゲームを終了します | error"}},
      {"single instance", {"多重起動は禁止されています | (default)"}},
      {"window class", {"ウィンドウクラスの登録に失敗しました | error"}},
      {"graphics", {"Direct3D9オブジェクトの作成に失敗しました | error", "レンダラーの初期化に失敗しました | error"}},
      {"device", {"レンダラーの初期化に失敗しました | error"}},
      {"resources", {"シーンの生成に失敗しました | error"}},
  };
  for (const Case& c : cases) {
    ResetGlobalsToInitialValues();
    FakeHost host(c.step);
    EXPECT_EQ(RunGame(host), EXIT_FAILURE) << c.step;
    EXPECT_EQ(host.steps, StepsUpTo(c.step)) << c.step;
    EXPECT_EQ(host.messages, c.messages) << c.step;
    EXPECT_EQ(g_Device, nullptr) << c.step;
  }
}

// The real start-up in a scratch folder of its own: the settings file with
// the dialog switched off, and a pack made by `makePack` (the pack's
// password is the test's). Every box shown is kept; the code is returned.
struct RealStart {
  int code = -1;
  std::vector<plat::MessageBoxRecord> boxes;
};

constexpr char kTestPackPassword[] = "startup-test-password";

RealStart RunRealStartUp(const std::function<void(const std::filesystem::path&)>& makePack, bool secondCopy,
                         GameStartupHost* ownHost = nullptr, const char* password = kTestPackPassword) {
  namespace fs = std::filesystem;
  RealStart result;
  const fs::path home = fs::current_path();
  // A folder of this run's own: the tests of this program run side by side,
  // and a copy that found another test's lock gone would start for real.
  std::string pattern = (fs::temp_directory_path() / "core_real_start_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no scratch folder";
    return result;
  }
  const fs::path scratch = pattern;
  fs::create_directories(scratch / "system");
  fs::permissions(scratch, fs::perms::owner_all, fs::perm_options::replace);
  {
    const std::int32_t values[11] = {32, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    std::ofstream out(scratch / "system" / "environment.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(values), sizeof(values));
  }
  makePack(scratch / "data.pak");
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = oldRuntime ? oldRuntime : "";
  setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
  fs::current_path(scratch);
  SetPackPassword(password);

  plat::SetMessageBoxHandler([&result](const plat::MessageBoxRecord& r) { result.boxes.push_back(r); });
  {
    std::unique_ptr<plat::SingleInstance> running;
    if (secondCopy) {
      running = std::make_unique<plat::SingleInstance>("STGPartClass");
      EXPECT_TRUE(running->IsFirst());
    }
    GameStartupHost host;
    result.code = RunGame(ownHost != nullptr ? *ownHost : host);
  }
  plat::SetMessageBoxHandler({});
  SetPackPassword("");
  plat::FinalizePack();
  fs::current_path(home);
  if (oldRuntime) {
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  fs::remove_all(scratch);
  return result;
}

void WriteGoodPack(const std::filesystem::path& path) {
  plat::PackWriter writer(path.string(), kTestPackPassword);
  writer.Add("font/readme.txt", {'o', 'k'});
  ASSERT_TRUE(writer.Finish());
}

// The real start-up refuses a second copy after reading its files, with the
// box that has the system's own caption, and ends with a failure's status.
TEST_F(StartupTest, ASecondCopyIsRefused) {
  const RealStart start = RunRealStartUp(WriteGoodPack, true);
  EXPECT_EQ(start.code, EXIT_FAILURE);
  ASSERT_EQ(start.boxes.size(), 1u);
  EXPECT_EQ(start.boxes[0].text, "\xE5\xA4\x9A\xE9\x87\x8D\xE8\xB5\xB7\xE5\x8B\x95\xE3\x81\xAF\xE7\xA6\x81\xE6\xAD\xA2\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xA6\xE3\x81\x84\xE3\x81\xBE\xE3\x81\x99");
  EXPECT_NE(start.boxes[0].caption, "error");
  EXPECT_EQ(g_GameState, GameState::OpeningLogo);
  EXPECT_EQ(g_ShowSettingsAtStart, 0);  // the file was read
  EXPECT_EQ(g_Device, nullptr);
}

// The real start-up with its settings file there but a disk error on its
// open or its read: the player is told once, the dialog does not come up
// (the file asks for none, but what it asks cannot be read), the game goes
// on with its starting values, and the file stays byte for byte.
class DialogWatchingHost final : public GameStartupHost {
 public:
  void RunSettingsDialog() override { dialogs += 1; }
  void LoadSystemFile() override {
    settingsFile = plat::test::ReadFileBytes(kEnvironmentFilePath);
    GameStartupHost::LoadSystemFile();
  }
  int dialogs = 0;
  plat::test::Bytes settingsFile;
};

TEST_F(StartupTest, ARealStartWhoseSettingsCannotBeReadTellsAndWritesNothing) {
  plat::test::Bytes asWritten(44, 0);
  plat::test::PutLe32(asWritten, 0, 32);
  plat::test::PutLe32(asWritten, 20, 1);
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "read");
    ResetGlobalsToInitialValues();
    DialogWatchingHost host;
    RealStart start;
    if (open) {
      const plat::test::OpensFail badEntry(kEnvironmentFilePath, EIO);
      start = RunRealStartUp(WriteGoodPack, true, &host);
    } else {
      const plat::test::ReadsFailAt badSector(0);
      start = RunRealStartUp(WriteGoodPack, true, &host);
    }
    EXPECT_EQ(start.code, EXIT_FAILURE);  // the second copy's refusal
    EXPECT_EQ(host.dialogs, 0);
    EXPECT_EQ(host.settingsFile, asWritten);
    EXPECT_EQ(g_ShowSettingsAtStart, 1);  // the starting value, not the file's 0
    ASSERT_EQ(start.boxes.size(), 2u);   // then the second copy's
    EXPECT_EQ(start.boxes[0].text, plat::Cp932ToUtf8("設定ファイル(system/environment.bin)を読み込めませんでした"));
    EXPECT_EQ(start.boxes[0].caption, "error");
  }
}

// A missing pack, one made with another password, or a damaged one ends
// start-up with one box before any window opens, and a failure's status.
TEST_F(StartupTest, APackThatCannotBeReadEndsStartUpWithAMessage) {
  namespace fs = std::filesystem;
  const std::function<void(const fs::path&)> packs[] = {
      [](const fs::path&) {},
      [](const fs::path& path) {
        plat::PackWriter writer(path.string(), "some other password");
        writer.Add("font/readme.txt", {'o', 'k'});
        ASSERT_TRUE(writer.Finish());
      },
      [](const fs::path& path) {
        WriteGoodPack(path);
        fs::resize_file(path, fs::file_size(path) / 2);
      },
  };
  for (std::size_t i = 0; i < std::size(packs); ++i) {
    SCOPED_TRACE(i);
    ResetGlobalsToInitialValues();
    const RealStart start = RunRealStartUp(packs[i], false);
    EXPECT_EQ(start.code, EXIT_FAILURE);
    ASSERT_EQ(start.boxes.size(), 1u);
    EXPECT_EQ(start.boxes[0].text, plat::Cp932ToUtf8("データファイルを読み込めませんでした。ゲームを終了します"));
    EXPECT_EQ(start.boxes[0].caption, "error");
    EXPECT_EQ(g_Device, nullptr);
  }
}

// Shutdown leaves nothing of the card texts behind: their glyph textures
// were the one thing a normal quit of the sanitizer build reported as lost.
TEST_F(StartupTest, ShutdownReleasesTheCardTextGlyphs) {
  std::ifstream in("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", std::ios::binary);
  ASSERT_TRUE(InstallUiFontFromBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
  g_Device = AssetTestDevice();
  ASSERT_NE(g_Device, nullptr);
  ArcanaTextLine& line = g_ArcanaTexts[3].lines[1];
  line.text = "AB";
  line.glyphCount = 1;
  line.glyphs.resize(3);
  BuildArcanaPageGlyphs();
  ASSERT_NE(line.glyphs[0].texture, nullptr);
  Shutdown();
  g_Device = nullptr;
  for (const ArcanaText& record : g_ArcanaTexts) {
    for (const ArcanaTextLine& l : record.lines) {
      EXPECT_TRUE(l.glyphs.empty());
      EXPECT_TRUE(l.text.empty());
    }
  }
}

// SIGTERM comes while the loading screen shows, with the whole pack still
// to load: the loading stops there and the main loop takes the quit at
// once, as it does in every state, saving the system file on its way out.
class QuitWhileLoadingHost : public GameStartupHost {
 public:
  void InitLoadingScreen() override {
    GameStartupHost::InitLoadingScreen();
    ASSERT_EQ(std::raise(SIGTERM), 0);
  }
  int RunMainLoop(DeviceContext& context, RenderResources& resources) override {
    titleLoaded = g_TitleBgTextures[0] != nullptr;
    loadingScreenLoaded = g_GeneralBgTextures[0] != nullptr && g_GeneralBgTextures[1] != nullptr;
    return GameStartupHost::RunMainLoop(context, resources);
  }
  bool titleLoaded = true;
  bool loadingScreenLoaded = false;
};

TEST_F(StartupTest, AQuitDuringTheLoadingIsTakenBeforeTheLoadingEnds) {
  namespace fs = std::filesystem;
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  const fs::path pack = fs::path(bin != nullptr ? bin : ".") / "data.pak";
  ASSERT_TRUE(fs::exists(pack)) << "build the data_pak target first: " << pack;
  QuitWhileLoadingHost host;
  const RealStart start = RunRealStartUp([&pack](const fs::path& path) { fs::copy_file(pack, path); }, false, &host, "");
  EXPECT_TRUE(start.boxes.empty());
  EXPECT_FALSE(host.titleLoaded) << "the loading went on to its end";
  EXPECT_EQ(g_GameState, GameState::Finished);  // through the quitting state, which saves
  // The loading screen's pictures went with the device they were made on: a
  // later device (the next test's) would otherwise draw with them.
  EXPECT_TRUE(host.loadingScreenLoaded);
  EXPECT_EQ(g_GeneralBgTextures[0], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[1], nullptr);
}

TEST(PsgpHookTest, SucceedsWithNothingToPatch) { EXPECT_EQ(InstallPsgpHook(), 1); }

}  // namespace
