// A program whose X server goes away ends at once, saying so.
#pragma once

namespace plat {

// From now on, an X display of the program's that is lost (its server
// ended, its connection broke) ends the program at once with status 1 and
// a line on stderr that names the display. Nothing else runs on the way
// out: no clean-up at exit, no destructor, nothing saved. Xlib's own ending
// runs the clean-up at exit while the program's other threads still work
// (a loader reading the pack crashed on a freed lock of OpenSSL's).
void EndAtOnceOnLostXDisplay();

}  // namespace plat
