// The game and the settings program started as a player, a script or a
// launcher starts them: what each says when it cannot start, and an exit
// status that tells a start or a save that failed (1, after its box) from
// a normal end, Esc and Cancel (0). Boxes go to stderr here: the offscreen
// driver is named, and nobody could press their OK.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_files.h"
#include "platform/test_x_server.h"
#include "program_tests/program_test_support.h"

namespace {

namespace fs = std::filesystem;

// Far more than a program needs to give up.
constexpr int kGivesUpWithinSeconds = 30;
// A sanitizer game's start, its quit and its leak check, with room to spare
// on a busy machine.
constexpr int kQuitsWithinSeconds = 240;

// What SDL says when it cannot start the video driver `name`; empty when it
// starts.
std::string SdlReason(const std::string& name) {
  if (SDL_VideoInit(name.c_str()) == 0) {
    SDL_VideoQuit();
    return {};
  }
  return SDL_GetError();
}

// The X display this test runs under, when one answers (xvfb-run).
std::string WorkingDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0' || !SdlReason("x11").empty()) return {};
  return display;
}

// `program` run under a limit of `bytes` on the size of any file it
// writes (as `ulimit -f` sets); no limit when `bytes` is 0.
std::vector<std::string> Command(const char* program, int bytes = 0) {
  if (bytes == 0) return {program};
  return {"/usr/bin/prlimit", "--fsize=" + std::to_string(bytes), program};
}

bool Exited(const plat::test::ProgramEnd& end, int code) {
  return end.status != -1 && WIFEXITED(end.status) && WEXITSTATUS(end.status) == code;
}

std::string Told(const plat::test::ProgramEnd& end) {
  return "status " + std::to_string(end.status) + (end.overran ? " (killed: ran on)" : "") + "; said: " + end.err;
}

// Whether the process has a handler for SIGTERM (SDL's, which turns it into
// a quit request once the window is made).
bool CatchesSigterm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    std::istringstream hex(line.substr(7));
    unsigned long long mask = 0;
    hex >> std::hex >> mask;
    return (mask & (1ull << (SIGTERM - 1))) != 0;
  }
  return false;
}

class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    nowhere_ = plat::test::DisplayWithoutServer();
    ASSERT_FALSE(nowhere_.empty());
    ASSERT_TRUE(fs::exists(program_test::BuiltPack())) << "build the data_pak target first";
    folder_ = program_test::LayOutGameFolderHere();
  }

  plat::test::ProgramEnd Start(const std::string& display, const std::string& driver, int limitSeconds,
                               const std::function<void(pid_t)>& meanwhile = {}, int fileSizeLimit = 0) {
    // A box shown on a display is read and closed by the GTK module, as a
    // person would, and what it said goes to stderr.
    std::vector<std::string> set{"XDG_RUNTIME_DIR=" + folder_.runtime, "SDL_VIDEODRIVER=" + driver,
                                 std::string("GTK_MODULES=") + QUINTARA_DIALOG_PRESS_MODULE};
    if (!display.empty()) set.push_back("DISPLAY=" + display);
    return plat::test::RunProgramWithin(Command(QUINTARA_GAME_PROGRAM, fileSizeLimit),
                                        program_test::ProgramEnvironment(set), limitSeconds, meanwhile);
  }

  // The game that could not start left nothing behind: its lock is free and
  // its settings are as they were.
  void ExpectNothingLeft() {
    EXPECT_TRUE(program_test::GameLockFree(folder_.runtime));
    EXPECT_EQ(plat::test::ReadFileBytes("system/environment.bin"), folder_.settings);
  }

  plat::test::ScratchFolder scratch_;
  std::string nowhere_;
  program_test::GameFolder folder_;
};

// A driver named on purpose that does not start is not the display's
// fault: the game names it and gives SDL's reason, on a display that works,
// and the display that driver looked for (Wayland's, not X's), if any; on
// the terminal, and in its box on the display that answers.
TEST_F(GameStart, ANamedDriverThatDoesNotStartIsNamedWithSdlsReason) {
  const std::string display = WorkingDisplay();
  if (display.empty()) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  struct Case {
    std::string driver;
    std::string lookedFor;  // after SDL's reason
  } const cases[] = {
      {"wayland", " (WAYLAND_DISPLAY is not set)"},
      {"bogus", ""},
  };
  for (const Case& c : cases) {
    const std::string& driver = c.driver;
    SCOPED_TRACE("SDL_VIDEODRIVER=" + driver);
    const std::string reason = SdlReason(driver);
    ASSERT_FALSE(reason.empty());
    const plat::test::ProgramEnd end = Start(display, driver, kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    const std::string said =
        "the video driver that SDL_VIDEODRIVER=" + driver + " names did not start: " + reason + c.lookedFor + "\n";
    EXPECT_NE(end.err.find("game: " + said), std::string::npos) << end.err;
    EXPECT_NE(end.err.find("box \"error\" read and closed: " + said), std::string::npos) << end.err;
    EXPECT_EQ(end.err.find("LeakSanitizer"), std::string::npos) << end.err;
    EXPECT_EQ(end.err.find("no display"), std::string::npos) << end.err;
    ExpectNothingLeft();
  }
}

// The dummy driver has no OpenGL: the game refuses it at once, on a display
// or none, rather than failing at its device and ending as if all went
// well. (SDL starts it only when it is named alone.)
TEST_F(GameStart, TheDummyDriverIsRefusedAtStart) {
  struct Case {
    std::string display;  // empty: DISPLAY not set
    std::string driver;
  };
  std::vector<Case> cases = {{nowhere_, "dummy"}, {"", "dummy"}};
  const std::string display = WorkingDisplay();
  if (!display.empty()) cases.push_back({display, "dummy"});
  for (const Case& c : cases) {
    SCOPED_TRACE("SDL_VIDEODRIVER=" + c.driver + ", DISPLAY " + (c.display.empty() ? "unset" : c.display));
    const plat::test::ProgramEnd end = Start(c.display, c.driver, kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find("game: SDL_VIDEODRIVER=" + c.driver +
                           ": the dummy video driver has no OpenGL to draw the game with; only offscreen runs it "
                           "without a window"),
              std::string::npos)
        << end.err;
    EXPECT_EQ(end.err.find("[error]"), std::string::npos) << end.err;  // no box: start-up never began
    EXPECT_EQ(end.err.find("read and closed"), std::string::npos) << end.err;  // nor on the display
    ExpectNothingLeft();
  }
}

// Another copy running, a pack missing or damaged: the box, as before, and
// then a failure's status that a launcher can see.
TEST_F(GameStart, AStartThatFailsEndsWithAFailureAfterItsBox) {
  const std::string refused = "[エラー] 多重起動は禁止されています";
  const std::string noPack = "[error] データファイルを読み込めませんでした。ゲームを終了します";
  {
    SCOPED_TRACE("another copy running");
    const auto running = program_test::HoldGameLock(folder_.runtime);
    ASSERT_TRUE(running->IsFirst());
    const plat::test::ProgramEnd end = Start(nowhere_, "offscreen", kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find(refused), std::string::npos) << end.err;
  }
  fs::remove("data.pak");
  {
    SCOPED_TRACE("no pack");
    const plat::test::ProgramEnd end = Start(nowhere_, "offscreen", kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find(noPack), std::string::npos) << end.err;
    ExpectNothingLeft();
  }
  fs::copy_file(program_test::BuiltPack(), "data.pak");
  fs::resize_file("data.pak", fs::file_size("data.pak") / 2);
  {
    SCOPED_TRACE("damaged pack");
    const plat::test::ProgramEnd end = Start(nowhere_, "offscreen", kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find(noPack), std::string::npos) << end.err;
    ExpectNothingLeft();
  }
}

// Started on the offscreen driver (alone, or the first of a list that
// starts without a display), or in a window on the test's X display, and
// told to quit once its window is made, the game goes through its quitting
// state, which saves, and ends with 0. In the sanitizer build this is also
// the leak check of a whole start and quit: a leak of ours, or one of the
// system's that the programs do not suppress, ends it with 1.
TEST_F(GameStart, AGameThatStartsAndIsToldToQuitEndsWithZero) {
  struct Case {
    std::string display;
    std::string driver;
  };
  std::vector<Case> cases = {{nowhere_, "offscreen"}, {nowhere_, "x11,offscreen"}};
  const std::string display = WorkingDisplay();
  if (!display.empty()) cases.push_back({display, "x11"});
  for (const Case& c : cases) {
    SCOPED_TRACE("SDL_VIDEODRIVER=" + c.driver + ", DISPLAY=" + c.display);
    fs::remove("system/system.bin");
    const std::string lockSocket = folder_.runtime + "/STGPartClass.sock";
    bool told = false;
    const plat::test::ProgramEnd end =
        Start(c.display, c.driver, kQuitsWithinSeconds, [&](pid_t game) {
          // Once it holds the lock and has its window (SDL then takes
          // SIGTERM as the close box).
          if (told || !fs::exists(lockSocket) || !CatchesSigterm(game)) return;
          told = kill(game, SIGTERM) == 0;
        });
    EXPECT_TRUE(told);
    ASSERT_TRUE(Exited(end, EXIT_SUCCESS)) << Told(end);
    EXPECT_EQ(end.err.find("LeakSanitizer"), std::string::npos) << end.err;
    EXPECT_TRUE(fs::exists("system/system.bin"));  // saved on the way out
    EXPECT_TRUE(program_test::GameLockFree(folder_.runtime));
  }
}

// Whether the game has started its sound (SDL's audio thread, by the name
// SDL gives it), which it does once its window, its drawing device and its
// first frame are made: it is loading then.
bool Loading(pid_t game) {
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(game) + "/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0) return true;
  }
  return false;
}

// The X server the game's window is on ends while the game runs: the game
// ends at once with 1, saying which display it lost, and saves nothing on
// the way out; so too after the settings dialog shown at start (a first
// start, or its box ticked) and after a box shown in play, whose GTK would
// each have put in a handler of its own that ends the game without a word.
// The server ends as the game loads, its loaders at work: the clean-up at
// exit that Xlib's own ending runs crashed the game there, often.
TEST_F(GameStart, ADisplayThatGoesAwayEndsTheGameSayingSoAndSavingNothing) {
  plat::test::Bytes ticked = folder_.settings;
  plat::test::PutLe32(ticked, 24, 1);  // the dialog at start
  const std::string refusedBox = "box \"error\" read and closed: アルカナデータ(system/MinorArcanaData.bin)";
  struct Case {
    const char* what;
    std::optional<plat::test::Bytes> settings;  // none: a first start
    bool boxInPlay;  // the cards' save at the title refused: its box shows
  } const cases[] = {
      {"no dialog at start", folder_.settings, false},
      {"the dialog at a first start", std::nullopt, false},
      {"the dialog, its box ticked", ticked, false},
      {"a box in play, no dialog", folder_.settings, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("system/environment.bin");
    if (c.settings) plat::test::WriteFileBytes("system/environment.bin", *c.settings);
    fs::remove_all("system/MinorArcanaData.bin.tmp");
    if (c.boxInPlay) {
      // Read at start as it is, without a save; the save at the title then
      // finds a folder where its new file goes.
      plat::test::WriteFileBytes("system/MinorArcanaData.bin", plat::test::Bytes(896, 0));
      fs::create_directory("system/MinorArcanaData.bin.tmp");
    }
    plat::test::PrivateXServer server;
    server.Start();
    if (server.display.empty()) GTEST_SKIP() << "needs Xvfb (scripts/deps installs it)";
    const std::string display = server.display;
    bool gone = false;
    // The dialog's OK and the box's are pressed by the GTK module.
    const plat::test::ProgramEnd end = Start(display, "x11", kQuitsWithinSeconds, [&](pid_t game) {
      if (gone) return;
      if (c.boxInPlay ? plat::test::ProgramErrSoFar().find(refusedBox) == std::string::npos : !Loading(game)) return;
      server.Stop();
      gone = true;
    });
    ASSERT_TRUE(gone) << Told(end);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find("game: lost the display " + display +
                           " (its X server ended or the connection to it broke)\n"),
              std::string::npos)
        << end.err;
    EXPECT_FALSE(fs::exists("system/system.bin"));
    EXPECT_FALSE(fs::exists("system/system.bin.tmp"));
    EXPECT_TRUE(program_test::GameLockFree(folder_.runtime));
  }
}

// The progress that the quitting state saves cannot be written (a folder
// stands where the save's new file goes, or the file would pass the limit
// on a file's size: 328 bytes against 300), or was kept as it was since it
// could not be read at start (a folder stands in its place): the box that
// says the progress was not saved, then a failure's status, and no new
// file of the save left half written.
TEST_F(GameStart, AGameWhoseSaveOnQuittingFailsEndsWithAFailureAfterItsBox) {
  const char* const notWritten = "[error] セーブデータ(system/system.bin)の書き込みに失敗しました\n";
  struct Case {
    const char* what;
    const char* folderInPlace;  // null: none
    int fileSizeLimit;          // 0: none
    const char* box;
  } const cases[] = {
      {"not written", "system/system.bin.tmp", 0, notWritten},
      {"past the file-size limit", nullptr, 300, notWritten},
      {"kept unread", "system/system.bin", 0,
       "[error] セーブデータ(system/system.bin)を読み込めなかったため、今回のプレイ内容は保存されていません\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("system/system.bin");
    fs::remove_all("system/system.bin.tmp");
    if (c.folderInPlace != nullptr) fs::create_directory(c.folderInPlace);
    const std::string lockSocket = folder_.runtime + "/STGPartClass.sock";
    bool told = false;
    const plat::test::ProgramEnd end = Start(
        nowhere_, "offscreen", kQuitsWithinSeconds,
        [&](pid_t game) {
          if (told || !fs::exists(lockSocket) || !CatchesSigterm(game)) return;
          told = kill(game, SIGTERM) == 0;
        },
        c.fileSizeLimit);
    EXPECT_TRUE(told);
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find(c.box), std::string::npos) << end.err;
    if (c.folderInPlace != nullptr) {
      EXPECT_TRUE(fs::is_directory(c.folderInPlace));
    } else {
      EXPECT_FALSE(fs::exists("system/system.bin.tmp"));
    }
    EXPECT_FALSE(fs::is_regular_file("system/system.bin"));
    EXPECT_TRUE(program_test::GameLockFree(folder_.runtime));
  }
}

// The settings program on the test's display, its dialog's buttons pressed
// by a GTK module as a person would: OK that saved and Esc end with 0, OK
// that could not save (a folder in the file's place, or the file's 44 bytes
// past a limit of 40 on a file's size) ends with 1 after its box, the old
// file kept and no new one left beside it.
TEST(SetupStart, OkThatCouldNotSaveEndsWithAFailureAfterItsBox) {
  const std::string display = WorkingDisplay();
  if (display.empty()) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  plat::test::Bytes players(44, 0);
  plat::test::PutLe32(players, 0, 16);
  plat::test::PutLe32(players, 4, 2);
  // No file: the dialog's defaults, written by OK.
  plat::test::Bytes defaults(44, 0);
  plat::test::PutLe32(defaults, 0, 32);  // 32-bit colour
  plat::test::PutLe32(defaults, 24, 1);  // the dialog at start
  plat::test::PutLe32(defaults, 36, 1);  // damage numbers
  plat::test::PutLe32(defaults, 40, 1);  // vertical sync
  const std::string refusedBox =
      "[error] 設定ファイル(system/environment.bin)に書き込めませんでした。設定は変更されていません";
  struct Case {
    const char* what;
    const char* press;
    bool folderInPlace;    // a folder where the file goes: OK cannot save
    bool file;             // the player's file there
    int fileSizeLimit;     // 0: none
    int code;
    const char* said;      // on stderr
  } const cases[] = {
      {"OK that saved", "ok", false, false, 0, EXIT_SUCCESS, nullptr},
      {"OK that could not save", "ok", true, false, 0, EXIT_FAILURE, refusedBox.c_str()},
      {"OK past the file-size limit", "ok", false, true, 40, EXIT_FAILURE, refusedBox.c_str()},
      {"Esc", "escape", false, true, 0, EXIT_SUCCESS, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("system");
    if (c.folderInPlace) fs::create_directories("system/environment.bin");
    if (c.file) plat::test::WriteFileBytes("system/environment.bin", players);
    const plat::test::ProgramEnd end = plat::test::RunProgramWithin(
        Command(QUINTARA_SETUP_PROGRAM, c.fileSizeLimit),
        program_test::ProgramEnvironment({"DISPLAY=" + display, "SDL_VIDEODRIVER=offscreen",
                                        std::string("GTK_MODULES=") + QUINTARA_DIALOG_PRESS_MODULE,
                                        std::string("QUINTARA_TEST_DIALOG_PRESS=") + c.press}),
        kGivesUpWithinSeconds);
    ASSERT_TRUE(Exited(end, c.code)) << Told(end);
    if (c.said != nullptr) {
      // Standard error is a file too, under the same limit.
      const std::string said = c.fileSizeLimit != 0 ? std::string(c.said).substr(0, c.fileSizeLimit) : c.said;
      EXPECT_NE(end.err.find(said), std::string::npos) << end.err;
    }
    if (c.folderInPlace) {
      EXPECT_TRUE(fs::is_directory("system/environment.bin"));
    } else {
      EXPECT_EQ(plat::test::ReadFileBytes("system/environment.bin"), c.file ? players : defaults);
    }
    EXPECT_FALSE(fs::exists("system/environment.bin.tmp"));
  }
}

// A leak of ours made through SDL, X, GLib or GTK calls is reported,
// whichever of their frames its allocation passed through: the programs'
// list names only the leaks that two libraries our code neither calls nor
// is called back by make on their own. Each library the list leaves out
// has a leak here whose kept stack passes through it, so an entry of that
// library would hide it. The same calls with everything freed end with 0:
// the list does cover what the libraries leak on their own.
TEST(SanitizerOptions, ALeakOfOursMadeThroughSdlXGlibOrGtkIsReported) {
#if !defined(QUINTARA_LEAK_MAKER)
  GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
  const std::string display = WorkingDisplay();
  if (display.empty()) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  struct Case {
    const char* way;
    const char* frame;    // of the kept allocation's stack, as reported; null: nothing kept
    const char* library;  // a frame of the same stack lies in it
  } const cases[] = {
      {"none", nullptr, nullptr},
      {"sdl-surface", "libSDL2-2.0.so.0+", "/libSDL2-2.0.so.0+"},  // SDL's inner function has no name
      {"sdl-callback", " in LeakingEventWatch ", "/libSDL2-2.0.so.0+"},
      {"x11-keyboard", " in XkbGetMap ", "/libX11.so.6+"},
      {"glib-string", " in g_malloc ", "/libglib-2.0.so.0+"},
      {"gtk-signal", " in LeakingClicked ", "/libgobject-2.0.so.0+"},
      {"gtk-forall", " in LeakingForEachChild ", "/libgtk-3.so.0+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const plat::test::ProgramEnd end = plat::test::RunProgramWithin(
        {QUINTARA_LEAK_MAKER, c.way},
        program_test::ProgramEnvironment({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"}), kQuitsWithinSeconds);
    if (c.frame == nullptr) {
      ASSERT_TRUE(Exited(end, EXIT_SUCCESS)) << Told(end);
      EXPECT_EQ(end.err.find("LeakSanitizer"), std::string::npos) << end.err;
      continue;
    }
    ASSERT_TRUE(Exited(end, EXIT_FAILURE)) << Told(end);
    EXPECT_NE(end.err.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << end.err;
    // The stack of the leak that holds the frame, up to the blank line
    // that ends it.
    const std::size_t frame = end.err.find(c.frame);
    ASSERT_NE(frame, std::string::npos) << end.err;
    const std::size_t from = end.err.rfind(" leak of ", frame);
    const std::size_t to = end.err.find("\n\n", frame);
    ASSERT_NE(from, std::string::npos) << end.err;
    const std::string stack = end.err.substr(from, to == std::string::npos ? std::string::npos : to - from);
    EXPECT_NE(stack.find(c.library), std::string::npos) << stack;
  }
#endif
}

}  // namespace
