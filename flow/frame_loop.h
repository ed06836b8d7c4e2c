// The main loop and the 60-per-second frame tick, paced against the
// millisecond clock.
#pragma once

#include "platform/window.h"

struct DeviceContext;
struct RenderResources;

// What the loop needs of the window; tests give their own.
class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  // Takes at most one waiting message; false when none was waiting.
  virtual bool PollEvent(plat::Event& event) = 0;
  virtual bool IsForeground() const = 0;
  virtual bool IsMinimizedOrHidden() const = 0;
};

// The game's window behind FrameWindow.
class GameFrameWindow final : public FrameWindow {
 public:
  explicit GameFrameWindow(plat::Window& window) : window_(window) {}
  bool PollEvent(plat::Event& event) override { return window_.PollEvent(event); }
  bool IsForeground() const override { return window_.IsForeground(); }
  bool IsMinimizedOrHidden() const override { return window_.IsMinimizedOrHidden(); }

 private:
  plat::Window& window_;
};

// The steps a tick runs: the state's update and the frame's rendering.
struct FrameSteps {
  void (*update)();
  void (*render)(RenderResources*, DeviceContext*);
};
// UpdateFrame and RenderFrame.
FrameSteps GameFrameSteps();

// The window's messages: the close box and Esc ask to quit (the window
// stays; the update turns the ask into the quitting state).
void HandleWindowEvent(const plat::Event& event);

// One tick: update (when g_UpdateEnabled), render unless minimised or a late
// tick of a running transition, then wait for the tick's due time. A tick
// that ends past its due time leaves the next to run back to back; the
// update's read of the keys moves the due times up when it gives up time
// the loop lost (core/frame_schedule.h), and a second's close gives up
// whatever is still behind.
void FrameTick(FrameWindow* window, DeviceContext* context, RenderResources* resources,
               const FrameSteps& steps);
void FrameTick(FrameWindow* window, DeviceContext* context, RenderResources* resources);

// In the foreground every waiting message is handled before a tick (with
// updating on); in the background one message at most, then a tick with
// updating off. Returns the quit message's code.
int RunMainLoop(FrameWindow& window, DeviceContext* context, RenderResources* resources,
                const FrameSteps& steps);
int RunMainLoop(FrameWindow& window, DeviceContext* context, RenderResources* resources);
