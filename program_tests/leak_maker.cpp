// A program the sanitizer build's leak tests start: it makes calls into SDL,
// X, GLib and GTK of the kinds the game and setup make (SDL's video on X, a
// surface, an event watch; the X keyboard's map and key names; a string of
// GLib's; a GTK button's signal and a walk over a dialog's widgets), and
// with a way named on its command line keeps one allocation of its own made
// through them, never freed. It carries the
// programs' list of the system's own leaks: run with "none" it must end
// with 0, run with a way it must end with the leak check's report of that
// allocation.
#include <SDL.h>
#include <X11/XKBlib.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Way {
  const char* name;
  const char* what;
};
constexpr Way kWays[] = {
    {"none", "every allocation freed"},
    {"sdl-surface", "an SDL surface never freed"},
    {"sdl-callback", "a block allocated in an SDL event watch"},
    {"x11-keyboard", "the X keyboard's map and key names never freed"},
    {"glib-string", "a string GLib copied for us never freed"},
    {"gtk-signal", "a block allocated in a GTK button's clicked handler"},
    {"gtk-forall", "a block allocated in the callback a GTK box runs over its children"},
};

// The way this run keeps its allocation.
std::string g_Way;

bool Keeps(const char* way) { return g_Way == way; }

// Writing the block's address here makes its allocation real; the address
// is cleared at once, so that nothing reaches the block from then on.
char* volatile g_Seen = nullptr;

[[gnu::noinline]] void Drop(void* block) {
  g_Seen = static_cast<char*>(block);
  g_Seen = nullptr;
}

[[gnu::noinline]] int SDLCALL LeakingEventWatch(void*, SDL_Event* event) {
  if (event->type != SDL_USEREVENT) return 0;
  char* block = new char[100];
  Drop(block);
  if (!Keeps("sdl-callback")) delete[] block;
  return 0;
}

[[gnu::noinline]] bool UseSdl() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "leak_maker: SDL: %s\n", SDL_GetError());
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 11, 32, SDL_PIXELFORMAT_RGBA8888);
  if (surface == nullptr) return false;
  Drop(surface);
  if (!Keeps("sdl-surface")) SDL_FreeSurface(surface);
  SDL_AddEventWatch(LeakingEventWatch, nullptr);
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
  SDL_DelEventWatch(LeakingEventWatch, nullptr);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return true;
}

[[gnu::noinline]] bool UseX() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
  const bool named = keyboard != nullptr && XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success;
  Drop(keyboard);
  if (!Keeps("x11-keyboard") && keyboard != nullptr) XkbFreeKeyboard(keyboard, 0, True);
  XCloseDisplay(display);
  return named;
}

[[gnu::noinline]] void LeakingClicked(GtkButton*, gpointer) {
  char* block = new char[100];
  Drop(block);
  if (!Keeps("gtk-signal")) delete[] block;
}

[[gnu::noinline]] void UseGlib() {
  gchar* copy = g_strdup("a string of ours");
  Drop(copy);
  if (!Keeps("glib-string")) g_free(copy);
}

// GTK calls it from its own code, not through a signal.
[[gnu::noinline]] void LeakingForEachChild(GtkWidget*, gpointer) {
  char* block = new char[100];
  Drop(block);
  if (!Keeps("gtk-forall")) delete[] block;
}

[[gnu::noinline]] bool UseGtk() {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  g_object_ref_sink(box);
  GtkWidget* button = gtk_button_new_with_label("OK");
  gtk_container_add(GTK_CONTAINER(box), button);
  g_signal_connect(button, "clicked", G_CALLBACK(LeakingClicked), nullptr);
  gtk_button_clicked(GTK_BUTTON(button));
  gtk_container_forall(GTK_CONTAINER(box), LeakingForEachChild, nullptr);
  gtk_widget_destroy(box);
  g_object_unref(box);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: leak_maker WAY, one of:\n");
  for (const Way& way : kWays) std::fprintf(stderr, "  %-13s %s\n", way.name, way.what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Usage();
  bool known = false;
  for (const Way& way : kWays) known = known || std::strcmp(argv[1], way.name) == 0;
  if (!known) return Usage();
  g_Way = argv[1];
  UseGlib();
  const bool used = UseSdl() && UseX() && UseGtk();
  SDL_Quit();
  if (!used) {
    std::fprintf(stderr, "leak_maker: could not make every call (a display is needed)\n");
    return 3;
  }
  return 0;
}
