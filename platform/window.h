// The game's one window. Its picture is always 640x480: windowed, the drawable
// is exactly 640x480; full screen, the desktop is used and the picture is
// scaled to fit with its 4:3 shape kept (black bars) and the cursor hidden.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

enum class EventType {
  None,           // nothing was waiting
  CloseRequested, // the window's close button (the window stays)
  EscapePressed,  // key-down of Esc
  FocusGained,
  FocusLost,
  Minimized,
  Hidden,
  Restored,       // shown or restored again
  Quit,           // the quit message posted with PostQuit; code in `quitCode`
  Other,          // any other message (taken and dispatched, nothing to do)
};

struct Event {
  EventType type = EventType::None;
  int quitCode = 0;
};

struct WindowSettings {
  std::string captionCp932;  // shown as UTF-8
  bool windowed = true;
};

class Window {
 public:
  // Starts SDL video if needed and creates the window, ready for an OpenGL
  // 3.3 core context (made by GraphicsDevice). nullptr on failure, and
  // where WhyNoWindow says why not.
  static std::unique_ptr<Window> Create(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes at most one waiting message (like PeekMessage with remove);
  // returns false when none was waiting.
  bool PollEvent(Event& event);
  // Posts the quit message; PollEvent returns it after what is already waiting.
  static void PostQuit(int code);
  // Drops the quit messages posted and not taken: a program that ended
  // without its main loop (a test's) leaves the next one none.
  static void DiscardPostedQuits();
  // Whether a quit (the quit message, the close box, SIGTERM) waits among
  // the messages; they stay waiting for PollEvent. Main thread only.
  static bool QuitWaiting();

  bool IsForeground() const;          // has the input focus (always, headless)
  bool IsMinimizedOrHidden() const;   // drawing is skipped then
  bool IsWindowed() const { return windowed_; }
  void Raise();                       // show normally and bring to front (best effort)

  // Size of the drawable in pixels and the 4:3 area the picture fills in it.
  void DrawableSize(int& width, int& height) const;
  struct Rect { int x, y, width, height; };
  Rect PictureRect() const;

  void* NativeHandle() const { return window_; }  // the SDL_Window, for platform code

 private:
  Window() = default;
  void* window_ = nullptr;
  bool windowed_ = true;
};

// The largest 4:3 (640x480 shaped) area centred in a drawable of w x h.
Window::Rect FitPicture(int drawableWidth, int drawableHeight);

// The offscreen and dummy video drivers: their windows nobody sees.
bool IsHeadlessVideoDriver(const char* name);

// Why no window the game can draw in can be shown.
struct NoWindow {
  // For a message; empty when a window can be shown.
  std::string why;
  // For want of a display: none let SDL open a window, so none is there
  // for a box either (a box on one that lets GTK in a moment later would
  // keep the program waiting on its OK, seen or not).
  bool noDisplay = false;
};

// Empty `why` when a window can be shown: video starts on a display, or on
// offscreen where the run names it (SDL_VIDEODRIVER, alone or in a list, as
// the tests and benchmarks do). Left to itself SDL falls back to its
// offscreen driver when no display opens; Window::Create refuses that too,
// and the dummy driver, which has no OpenGL. No display is said so with
// SDL's reason where it gives one. A driver named that does not start is
// said so, with SDL's reason, not blamed on the display.
NoWindow WhyNoWindow();

// The display that was looked for, for a message: "DISPLAY=:1", or
// "DISPLAY is not set".
std::string DisplayDescription();

}  // namespace plat
