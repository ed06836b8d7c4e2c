#include "flow/frame_loop.h"

#include <mutex>

#include "flow/game_state_machine.h"
#include "core/frame_schedule.h"
#include "core/globals.h"
#include "flow/draw_dispatch.h"
#include "core/renderer.h"
#include "flow/transition.h"
#include "platform/clock.h"

FrameSteps GameFrameSteps() { return FrameSteps{&UpdateFrame, &RenderFrame}; }

void HandleWindowEvent(const plat::Event& event) {
  switch (event.type) {
    case plat::EventType::CloseRequested:
    case plat::EventType::EscapePressed:
      g_QuitRequested = 1;
      break;
    default:
      break;
  }
}

void FrameTick(FrameWindow* window, DeviceContext* context, RenderResources* resources,
               const FrameSteps& steps) {
  // The update's read of the keys may move its due time up
  // (core/frame_schedule.h).
  BeginScheduledTick();
  g_TicksRun += 1;

  bool skipped = false;
  std::uint32_t lastTime = 0;
  std::uint32_t lastElapsed = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(g_UpdateLock);
    // A quit request (Esc, the close box, SIGTERM) is taken in the
    // background too, where the state otherwise stands still.
    if ((g_UpdateEnabled || g_QuitRequested) && steps.update) steps.update();
    if (g_GameState == GameState::Quitting || g_GameState == GameState::Finished) return;

    lastTime = plat::TimeMs();
    lastElapsed = lastTime - g_SecondStart;
    // A late tick while a transition holds or fades is not drawn, so the
    // frames catch up with the clock; the wipe steps on in the update.
    skipped = WipeShown() && g_Transition.phase != 0 && lastElapsed >= g_FrameDueMs;
    const bool visible = !window || !window->IsMinimizedOrHidden();
    if (!skipped && visible && steps.render) steps.render(resources, context);
  }

  bool waited = false;
  if (!skipped) {
    for (;;) {
      lastTime = plat::TimeMs();
      lastElapsed = lastTime - g_SecondStart;
      if (lastElapsed >= g_FrameDueMs) break;
      waited = true;
      // One sleep to the due time on a clock that wakes at its millisecond:
      // no spinning, and the frame is not late. The loop checks again in
      // case the sleep was cut short.
      plat::SleepUntilMs(g_SecondStart + g_FrameDueMs);
    }
  }
  // The next update runs on time after a wait, else back to back: the
  // keys' reads tell the two apart.
  g_LastTickWaited = waited ? 1 : 0;
  if (g_ShowFps) {
    lastTime = plat::TimeMs();
    lastElapsed = lastTime - g_SecondStart;
    g_FpsValue = 1000.0f / (static_cast<float>(lastElapsed) / static_cast<float>(g_FrameInSecond));
  }
  if (lastElapsed >= 1000) {
    g_PlaySeconds += 1;
    OpenScheduleWindow(lastTime);
  }
}

void FrameTick(FrameWindow* window, DeviceContext* context, RenderResources* resources) {
  FrameTick(window, context, resources, GameFrameSteps());
}

int RunMainLoop(FrameWindow& window, DeviceContext* context, RenderResources* resources,
                const FrameSteps& steps) {
  for (;;) {
    plat::Event event;
    if (window.IsForeground()) {
      if (window.PollEvent(event)) {
        if (event.type == plat::EventType::Quit) return event.quitCode;
        HandleWindowEvent(event);
        continue;
      }
      g_UpdateEnabled = 1;
    } else {
      if (window.PollEvent(event)) {
        if (event.type == plat::EventType::Quit) return event.quitCode;
        HandleWindowEvent(event);
      }
      g_UpdateEnabled = 0;
    }
    FrameTick(&window, context, resources, steps);
  }
}

int RunMainLoop(FrameWindow& window, DeviceContext* context, RenderResources* resources) {
  return RunMainLoop(window, context, resources, GameFrameSteps());
}
