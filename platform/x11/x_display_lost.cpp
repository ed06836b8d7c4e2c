#include "platform/x11/x_display_lost.h"

#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

int EndOnLostDisplay(Display* display) {
  char line[512];
  const int length =
      std::snprintf(line, sizeof line, "%s: lost the display %s (its X server ended or the connection to it broke)\n",
                    program_invocation_short_name, display != nullptr ? DisplayString(display) : "");
  // Straight to the file: another thread may hold stdio's lock.
  if (length > 0) {
    const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    if (write(STDERR_FILENO, line, size) < 0) {
      // Nowhere left to say it.
    }
  }
  _exit(EXIT_FAILURE);
}

}  // namespace

void EndAtOnceOnLostXDisplay() { XSetIOErrorHandler(EndOnLostDisplay); }

}  // namespace plat
