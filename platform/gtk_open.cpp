#include "platform/gtk_open.h"

#include <gtk/gtk.h>

#include <X11/Xlib.h>

namespace plat {

bool OpenGtk() {
  // As it opens its X display GDK puts in its own handler for a lost
  // server, for the whole program, and that one ends it without a word
  // (GTK logs it only for debugging): a game whose display went away after
  // the settings dialog would end silently. The handler in force before,
  // Xlib's own, says which display was lost. GDK's handler of X's other
  // errors stays: its error traps need it.
  const XIOErrorHandler before = XSetIOErrorHandler(nullptr);
  const bool open = gtk_init_check(nullptr, nullptr) != FALSE;
  XSetIOErrorHandler(before);
  return open;
}

}  // namespace plat
