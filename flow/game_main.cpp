// The game program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flow/game_app.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  plat::FailWritesPastTheSizeLimit();
  // "--editor": the enemy editor instead of the game's opening.
  bool editor = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--editor") == 0) editor = true;
  }
  // Without a window to draw in the game would run unseen (or fail at its
  // device) and keep the one-copy lock: it says why and ends before it
  // takes anything. Where a display answers all the same (a video driver
  // named that does not start), its box says so too; for want of a display
  // there is no box, not even on one that lets GTK in after it refused SDL.
  const plat::NoWindow noWindow = plat::WhyNoWindow();
  if (!noWindow.why.empty()) {
    std::fprintf(stderr, "game: %s\n", noWindow.why.c_str());
    if (!noWindow.noDisplay && plat::MessageBoxCanShow()) {
      plat::ShowMessageBox(noWindow.why.c_str(), "error", plat::MessageIcon::Error);
    }
    return EXIT_FAILURE;
  }
  // Pictures and pack files come and go in big blocks: each gives its
  // memory back when it goes.
  plat::MapLargeBlocks();
  GameStartupHost host;
  return RunGame(host, editor);
}
