// The game program.
#include <cstdio>
#include <cstring>

#include "flow/game_app.h"
#include "platform/memory.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  // "--editor": the enemy editor instead of the game's opening.
  bool editor = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--editor") == 0) editor = true;
  }
  // Without a display the game would run unseen and keep the one-copy lock:
  // it says so and ends before it takes anything. No box can show then.
  if (!plat::DisplayAvailable()) {
    std::fprintf(stderr, "game: no display to open the window on (%s)\n", plat::DisplayDescription().c_str());
    return 1;
  }
  // Pictures and pack files come and go in big blocks: each gives its
  // memory back when it goes.
  plat::MapLargeBlocks();
  GameStartupHost host;
  return RunGame(host, editor);
}
