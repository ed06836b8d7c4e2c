#include "platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/cp932.h"
#include "platform/driver_pin.h"
#include "platform/event_types.h"
#include "platform/x11/x_display_lost.h"

namespace plat {

namespace detail {
namespace {

std::uint32_t g_firstEvent = 0;
std::once_flag g_registerOnce;

std::uint32_t FirstEvent() {
  std::call_once(g_registerOnce, [] {
    const Uint32 first = SDL_RegisterEvents(2);
    g_firstEvent = first == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : first;
  });
  return g_firstEvent;
}

// Whether SDL_VIDEODRIVER (a name, or a comma-separated list) names `driver`.
bool DriverAskedFor(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked == nullptr) return false;
  const std::size_t length = std::strlen(driver);
  for (const char* item = asked;;) {
    const char* end = std::strchr(item, ',');
    const std::size_t itemLength = end != nullptr ? static_cast<std::size_t>(end - item) : std::strlen(item);
    if (itemLength == length && SDL_strncasecmp(item, driver, length) == 0) return true;
    if (end == nullptr) return false;
    item = end + 1;
  }
}

// "NAME=value", or "NAME is not set".
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::string(name) + " is not set";
  return std::string(name) + "=" + value;
}

// No display, and SDL's reason when it has one.
NoWindow NoDisplay(const std::string& reason) {
  return NoWindow{"no display to open the window on (" + DisplayDescription() + ")" +
                      (reason.empty() ? "" : ": " + reason),
                  true};
}

// The display each driver named looks for: x11's DISPLAY, wayland's
// WAYLAND_DISPLAY; empty when none of them is named (a driver that needs
// no display, or one SDL does not have).
std::string NamedDriversDisplay() {
  std::string text;
  for (const auto& [driver, variable] : {std::pair{"x11", "DISPLAY"}, std::pair{"wayland", "WAYLAND_DISPLAY"}}) {
    if (!DriverAskedFor(driver)) continue;
    if (!text.empty()) text += ", ";
    text += Variable(variable);
  }
  return text;
}

// SDL video and events on a driver whose window can be seen, or on the
// headless one the run asked for. A headless driver SDL fell back to would
// let the game run unseen, holding the one-copy lock. On failure `why` says
// what failed, for a message: a driver named on purpose that did not start
// is not the display's fault.
bool StartVideo(NoWindow& why) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string named = asked != nullptr ? asked : "";
  // An error left from before is no reason of this start's.
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (named.empty()) {
      why = NoDisplay(SDL_GetError());
      return false;
    }
    const std::string display = NamedDriversDisplay();
    why.why = "the video driver that SDL_VIDEODRIVER=" + named + " names did not start: " + SDL_GetError() +
              (display.empty() ? "" : " (" + display + ")");
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (IsHeadlessVideoDriver(driver) && !DriverAskedFor(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // SDL keeps no reason of the drivers it passed over (its error then is
    // the last one's, whichever that was); X says its own where a server
    // refused the connection.
    why = NoDisplay("none of SDL's video drivers that show a window started");
    SDL_SetError("no display");
    return false;
  }
  // The game draws with OpenGL, which of SDL's headless drivers only
  // offscreen has: on dummy it would start and then fail at its device.
  if (IsHeadlessVideoDriver(driver) && SDL_strcasecmp(driver, "offscreen") != 0) {
    why.why = "SDL_VIDEODRIVER=" + named + ": the " + driver +
              " video driver has no OpenGL to draw the game with; only offscreen runs it without a window";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_SetError("no OpenGL");
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t QuitEventType() { return FirstEvent(); }
std::uint32_t RaiseEventType() { return FirstEvent() + 1; }

}  // namespace detail

Window::Rect FitPicture(int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return Window::Rect{0, 0, 0, 0};
  // Compare w/h with 4/3 in integers: wider drawables get bars left and right.
  if (static_cast<long long>(drawableWidth) * kScreenHeight >=
      static_cast<long long>(drawableHeight) * kScreenWidth) {
    const int width = static_cast<int>(static_cast<long long>(drawableHeight) * kScreenWidth / kScreenHeight);
    return Window::Rect{(drawableWidth - width) / 2, 0, width, drawableHeight};
  }
  const int height = static_cast<int>(static_cast<long long>(drawableWidth) * kScreenHeight / kScreenWidth);
  return Window::Rect{0, (drawableHeight - height) / 2, drawableWidth, height};
}

bool IsHeadlessVideoDriver(const char* name) {
  return name != nullptr && (SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0);
}

NoWindow WhyNoWindow() {
  NoWindow why;
  if (detail::StartVideo(why)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return why;
}

std::string DisplayDescription() {
  std::string text;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') continue;
    if (!text.empty()) text += ", ";
    text += std::string(name) + "=" + value;
  }
  return text.empty() ? std::string("DISPLAY is not set") : text;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
  NoWindow why;
  if (!detail::StartVideo(why)) return nullptr;
  detail::QuitEventType();  // register our event numbers before anyone posts them
  // The window's display going away ends the game at once; the player is
  // told which display it was.
  if (SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "x11") == 0) EndAtOnceOnLostXDisplay();

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const std::string caption = Cp932ToUtf8(settings.captionCp932);
  SDL_Window* sdlWindow = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                           kScreenWidth, kScreenHeight, flags);
  if (sdlWindow == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  detail::KeepGlDriversLoaded();
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->windowed_ = settings.windowed;
  SDL_ShowCursor(settings.windowed ? SDL_ENABLE : SDL_DISABLE);
  return window;
}

Window::~Window() {
  if (window_ != nullptr) {
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

bool Window::PollEvent(Event& event) {
  event = Event{};
  SDL_Event e;
  if (SDL_PollEvent(&e) == 0) return false;
  event.type = EventType::Other;
  if (e.type == detail::QuitEventType()) {
    event.type = EventType::Quit;
    event.quitCode = e.user.code;
  } else if (e.type == detail::RaiseEventType()) {
    Raise();
  } else if (e.type == SDL_QUIT) {
    event.type = EventType::CloseRequested;
  } else if (e.type == SDL_KEYDOWN) {
    if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) event.type = EventType::EscapePressed;
  } else if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: event.type = EventType::CloseRequested; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = EventType::FocusGained; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: event.type = EventType::FocusLost; break;
      case SDL_WINDOWEVENT_MINIMIZED: event.type = EventType::Minimized; break;
      case SDL_WINDOWEVENT_HIDDEN: event.type = EventType::Hidden; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN: event.type = EventType::Restored; break;
      default: break;
    }
  }
  return true;
}

void Window::PostQuit(int code) {
  SDL_Event e{};
  e.type = detail::QuitEventType();
  e.user.code = code;
  SDL_PushEvent(&e);
}

void Window::DiscardPostedQuits() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_FlushEvent(detail::QuitEventType());
}

bool Window::QuitWaiting() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  const Uint32 quit = detail::QuitEventType();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, quit, quit) > 0) return true;
  SDL_Event events[16];
  const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i) {
    if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
  }
  return false;
}

bool Window::IsForeground() const {
  if ((SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_INPUT_FOCUS) != 0) return true;
  // Headless drivers have no focus at all; their one window counts as in front.
  return IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
}

bool Window::IsMinimizedOrHidden() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::Raise() {
  auto* w = static_cast<SDL_Window*>(window_);
  SDL_ShowWindow(w);
  SDL_RestoreWindow(w);
  SDL_RaiseWindow(w);
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width, &height);
}

Window::Rect Window::PictureRect() const {
  int w = 0;
  int h = 0;
  DrawableSize(w, h);
  return FitPicture(w, h);
}

}  // namespace plat
