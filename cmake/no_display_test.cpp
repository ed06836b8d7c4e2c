// The game and the settings program started where no display can be opened
// (DISPLAY names a display with no server, or is not set) and no video
// driver is named: each says so on stderr and ends with a failure's status.
// Neither may carry on unseen on SDL's offscreen driver, and the game leaves
// its one-copy lock free for the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/single_instance.h"
#include "platform/test_files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Far more than either program needs to give up; only one that runs on
// (unseen) reaches it.
constexpr int kEndsWithinSeconds = 30;

// This program's environment without a display or a video driver (the test
// programs name the offscreen one), with `display` as DISPLAY (none when
// empty) and the lock's folder `runtime`.
std::vector<std::string> EnvironmentWithDisplay(const std::string& display, const std::string& runtime) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "XDG_RUNTIME_DIR") {
      continue;
    }
    environment.push_back(text);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  environment.push_back("XDG_RUNTIME_DIR=" + runtime);
  return environment;
}

// Whether a copy of the game starting now would be the first.
bool GameLockFree(const std::string& runtime) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  bool first = false;
  {
    plat::SingleInstance instance("STGPartClass");
    first = instance.IsFirst();
  }
  if (old != nullptr) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  return first;
}

TEST(NoDisplay, GameAndSetupSaySoAndEndWithAFailure) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const std::string nowhere = plat::test::DisplayWithoutServer();
  ASSERT_FALSE(nowhere.empty());
  const std::string runtime = (fs::current_path() / "runtime").string();
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  // A game folder the game would play from: its pack (when built), and
  // settings that skip the start-up dialog, so that nothing but the window
  // stands between the game and its main loop.
  const char* build = std::getenv("QUINTARA_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  const fs::path pack = fs::path(build) / "data.pak";
  if (fs::exists(pack)) fs::create_symlink(pack, "data.pak");
  plat::test::Bytes settings(44, 0);
  plat::test::PutLe32(settings, 0, 32);  // colour depth
  plat::test::PutLe32(settings, 20, 1);  // windowed; no dialog at start
  plat::test::WriteFileBytes("system/environment.bin", settings);

  struct Case {
    const char* program;
    const char* path;
    std::string display;  // empty: DISPLAY not set
    const char* said;
  } const cases[] = {
      {"game", QUINTARA_GAME_PROGRAM, nowhere, "game: no display to open the window on"},
      {"game", QUINTARA_GAME_PROGRAM, "", "game: no display to open the window on"},
      {"setup", QUINTARA_SETUP_PROGRAM, nowhere, "setup: no display to show the settings dialog on"},
      {"setup", QUINTARA_SETUP_PROGRAM, "", "setup: no display to show the settings dialog on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with DISPLAY " + (c.display.empty() ? "unset" : c.display));
    const plat::test::ProgramEnd end = plat::test::RunProgramWithin(
        {c.path}, EnvironmentWithDisplay(c.display, runtime), kEndsWithinSeconds);
    ASSERT_FALSE(end.overran) << "still running unseen; said: " << end.err;
    ASSERT_TRUE(end.status != -1 && WIFEXITED(end.status)) << end.status << "; said: " << end.err;
    EXPECT_NE(WEXITSTATUS(end.status), 0) << end.err;
    EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
    const std::string where = c.display.empty() ? "DISPLAY is not set" : "DISPLAY=" + c.display;
    EXPECT_NE(end.err.find(where), std::string::npos) << end.err;
    // The next start on a working display is not refused as a second copy,
    // and the settings are as they were.
    EXPECT_TRUE(GameLockFree(runtime));
    EXPECT_EQ(plat::test::ReadFileBytes("system/environment.bin"), settings);
  }
}

}  // namespace
