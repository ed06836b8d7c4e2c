// The game and the settings program started where no display can be opened
// (DISPLAY names a display with no server, or is not set) and no video
// driver is named: each says so on stderr and ends with a failure's status.
// Neither may carry on unseen on SDL's offscreen driver, and the game leaves
// its one-copy lock free for the next start. A display that answers but
// refuses the game is none to it either, and gets no box: one shown there
// would wait for an OK nobody knows to give.
// gtest before Xlib, whose macros (None among them) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/test_files.h"
#include "platform/test_x_server.h"
#include "program_tests/program_test_support.h"

namespace {

// Far more than either program needs to give up; only one that runs on
// (unseen, or waiting on a box) reaches it.
constexpr int kEndsWithinSeconds = 30;

// An X server of the test's own, with room for one more client only, as
// one full of other clients has. SDL opens two connections to a display
// and is refused its second; GTK needs one, which it would get once SDL
// has closed its first.
class FullXServer {
 public:
  // False when there is no server to fill. (Xlib says on stderr that the
  // server refused the one connection too many.)
  bool Fill() {
    server_.Start({"-maxclients", "64"});
    if (server_.display.empty()) return false;
    while (::Display* connection = XOpenDisplay(server_.display.c_str())) held_.push_back(connection);
    if (held_.empty()) return false;
    XCloseDisplay(held_.back());
    held_.pop_back();
    return true;
  }
  const std::string& Name() const { return server_.display; }

  FullXServer() = default;
  ~FullXServer() {
    for (::Display* connection : held_) XCloseDisplay(connection);
  }
  FullXServer(const FullXServer&) = delete;
  FullXServer& operator=(const FullXServer&) = delete;

 private:
  plat::test::PrivateXServer server_;
  std::vector<::Display*> held_;
};

TEST(NoDisplay, GameAndSetupSaySoAndEndWithAFailure) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const std::string nowhere = plat::test::DisplayWithoutServer();
  ASSERT_FALSE(nowhere.empty());
  const program_test::GameFolder folder = program_test::LayOutGameFolderHere();
  FullXServer full;
  const bool filled = full.Fill();

  // SDL passed over its drivers that show a window without a word of why:
  // the game says so.
  const std::string passedOver = ": none of SDL's video drivers that show a window started\n";
  struct Case {
    const char* program;
    const char* path;
    std::string display;  // empty: DISPLAY not set
    std::string said;
    bool full = false;    // `display` is the full server's: skipped without Xvfb
  } const cases[] = {
      {"game", QUINTARA_GAME_PROGRAM, nowhere, "game: no display to open the window on (DISPLAY=" + nowhere + ")" + passedOver},
      {"game", QUINTARA_GAME_PROGRAM, "", "game: no display to open the window on (DISPLAY is not set)" + passedOver},
      {"setup", QUINTARA_SETUP_PROGRAM, nowhere, "setup: no display to show the settings dialog on (DISPLAY=" + nowhere + ")\n"},
      {"setup", QUINTARA_SETUP_PROGRAM, "", "setup: no display to show the settings dialog on (DISPLAY is not set)\n"},
      // (setup's dialog would show there.)
      {"game", QUINTARA_GAME_PROGRAM, full.Name(),
       "game: no display to open the window on (DISPLAY=" + full.Name() + ")" + passedOver, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " with DISPLAY " + (c.display.empty() ? "unset" : c.display));
    if (c.full && !filled) GTEST_SKIP() << "needs Xvfb (scripts/deps installs it)";
    std::vector<std::string> set{"XDG_RUNTIME_DIR=" + folder.runtime};
    if (!c.display.empty()) set.push_back("DISPLAY=" + c.display);
    const plat::test::ProgramEnd end =
        plat::test::RunProgramWithin({c.path}, program_test::ProgramEnvironment(set), kEndsWithinSeconds);
    ASSERT_FALSE(end.overran) << "still running, unseen or on a box; said: " << end.err;
    ASSERT_TRUE(end.status != -1 && WIFEXITED(end.status)) << end.status << "; said: " << end.err;
    EXPECT_NE(WEXITSTATUS(end.status), 0) << end.err;
    EXPECT_NE(end.err.find(c.said), std::string::npos) << end.err;
    // The next start on a working display is not refused as a second copy,
    // and the settings are as they were.
    EXPECT_TRUE(program_test::GameLockFree(folder.runtime));
    EXPECT_EQ(plat::test::ReadFileBytes("system/environment.bin"), folder.settings);
  }
}

}  // namespace
