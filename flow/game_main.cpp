// The game program.
#include <cstring>

#include "flow/game_app.h"
#include "platform/memory.h"

int main(int argc, char** argv) {
  // "--editor": the enemy editor instead of the game's opening.
  bool editor = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--editor") == 0) editor = true;
  }
  // Pictures and pack files come and go in big blocks: each gives its
  // memory back when it goes.
  plat::MapLargeBlocks();
  GameStartupHost host;
  return RunGame(host, editor);
}
