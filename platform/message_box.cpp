#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/cp932.h"
#include "platform/window.h"

namespace plat {
namespace {

std::mutex g_handlerMutex;
std::function<void(const MessageBoxRecord&)> g_handler;

// Nobody can press OK without a display: the offscreen and dummy drivers
// (tests, CI) get the text on stderr instead of a box that would wait forever.
bool Headless() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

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
  const Uint32 flags = icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_Window* parent = owner != nullptr ? static_cast<SDL_Window*>(owner->NativeHandle()) : nullptr;
  if (SDL_ShowSimpleMessageBox(flags, record.caption.c_str(), record.text.c_str(), parent) != 0) {
    std::fprintf(stderr, "[%s] %s\n", record.caption.c_str(), record.text.c_str());
  }
}

}  // namespace plat
