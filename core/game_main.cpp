// The game program.
#include "core/game_app.h"

int main() {
  GameStartupHost host;
  return RunGame(host);
}
