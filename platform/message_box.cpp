#include "platform/message_box.h"

#include <SDL.h>
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/cp932.h"
#include "platform/gtk_open.h"
#include "platform/window.h"

namespace plat {
namespace {

std::mutex g_handlerMutex;
std::function<void(const MessageBoxRecord&)> g_handler;

// Nobody can press OK without a display: the offscreen and dummy drivers
// (tests, CI) get the text on stderr instead of a box that would wait forever.
bool Headless() { return IsHeadlessVideoDriver(SDL_getenv("SDL_VIDEODRIVER")); }

// GTK belongs to the program's main thread (the settings dialog runs there
// too): whether it is open there, or opens now on a display.
bool GtkOpen() { return syscall(SYS_gettid) == getpid() && OpenGtk(); }

// GTK draws the text with the desktop's own fonts. SDL's box draws with X
// core fonts, which few desktops have for Japanese: every message would
// come out as ASCII substitutes. A box asked for off the main thread, or
// without GTK, falls back to SDL's.
bool ShowGtkBox(const MessageBoxRecord& record) {
  if (!GtkOpen()) return false;
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL,
                                          record.icon == MessageIcon::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER,
                                          GTK_BUTTONS_OK, "%s", record.text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), record.caption.c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return true;
}

}  // namespace

bool MessageBoxCanShow() {
  return !Headless() && GtkOpen();
}

void SetMessageBoxHandler(std::function<void(const MessageBoxRecord&)> handler) {
  std::lock_guard<std::mutex> guard(g_handlerMutex);
  g_handler = std::move(handler);
}

void ShowMessageBox(const char* textCp932, const char* captionCp932, MessageIcon icon, Window* owner) {
  MessageBoxRecord record;
  record.text = Cp932ToUtf8(textCp932 != nullptr ? textCp932 : "");
  record.caption = captionCp932 != nullptr ? Cp932ToUtf8(captionCp932) : std::string("エラー");
  record.icon = icon;

  std::function<void(const MessageBoxRecord&)> handler;
  {
    std::lock_guard<std::mutex> guard(g_handlerMutex);
    handler = g_handler;
  }
  if (handler) {
    handler(record);
    return;
  }
  if (Headless()) {
    std::fprintf(stderr, "[%s] %s\n", record.caption.c_str(), record.text.c_str());
    return;
  }
  if (ShowGtkBox(record)) return;
  const Uint32 flags = icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_Window* parent = owner != nullptr ? static_cast<SDL_Window*>(owner->NativeHandle()) : nullptr;
  if (SDL_ShowSimpleMessageBox(flags, record.caption.c_str(), record.text.c_str(), parent) != 0) {
    std::fprintf(stderr, "[%s] %s\n", record.caption.c_str(), record.text.c_str());
  }
}

}  // namespace plat
