// The game program.
#include "core/flow/game_app.h"

int main() {
  GameStartupHost host;
  return RunGame(host);
}
