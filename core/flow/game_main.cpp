// The game program.
#include "core/flow/game_app.h"
#include "platform/memory.h"

int main() {
  // Pictures and pack files come and go in big blocks: each gives its
  // memory back when it goes.
  plat::MapLargeBlocks();
  GameStartupHost host;
  return RunGame(host);
}
