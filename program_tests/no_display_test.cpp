// The game and the settings program started where no display can be opened
// (DISPLAY names a display with no server, or is not set) and no video
// driver is named: each says so on stderr and ends with a failure's status.
// Neither may carry on unseen on SDL's offscreen driver, and the game leaves
// its one-copy lock free for the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/test_files.h"
#include "program_tests/program_test_support.h"

namespace {

// Far more than either program needs to give up; only one that runs on
// (unseen) reaches it.
constexpr int kEndsWithinSeconds = 30;

TEST(NoDisplay, GameAndSetupSaySoAndEndWithAFailure) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const std::string nowhere = plat::test::DisplayWithoutServer();
  ASSERT_FALSE(nowhere.empty());
  const program_test::GameFolder folder = program_test::LayOutGameFolderHere();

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
    std::vector<std::string> set{"XDG_RUNTIME_DIR=" + folder.runtime};
    if (!c.display.empty()) set.push_back("DISPLAY=" + c.display);
    const plat::test::ProgramEnd end =
        plat::test::RunProgramWithin({c.path}, program_test::ProgramEnvironment(set), kEndsWithinSeconds);
    ASSERT_FALSE(end.overran) << "still running unseen; said: " << end.err;
    ASSERT_TRUE(end.status != -1 && WIFEXITED(end.status)) << end.status << "; said: " << end.err;
    EXPECT_NE(WEXITSTATUS(end.status), 0) << end.err;
    EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
    const std::string where = c.display.empty() ? "DISPLAY is not set" : "DISPLAY=" + c.display;
    EXPECT_NE(end.err.find(where), std::string::npos) << end.err;
    // The next start on a working display is not refused as a second copy,
    // and the settings are as they were.
    EXPECT_TRUE(program_test::GameLockFree(folder.runtime));
    EXPECT_EQ(plat::test::ReadFileBytes("system/environment.bin"), folder.settings);
  }
}

}  // namespace
