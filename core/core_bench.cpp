#include <benchmark/benchmark.h>

#include "flow/frame_loop.h"
#include "core/globals.h"
#include "flow/draw_dispatch.h"
#include "core/renderer.h"
#include "platform/clock.h"
#include "platform/golden_frame.h"

namespace {

// One tick in a state that draws nothing but its clear, on the offscreen
// device: update step, render (clear, present) and the pacing wait, with a
// clock that moves only when the wait sleeps, so the wait costs no real time.
void BM_FrameTickEmptyState(benchmark::State& state) {
  plat::HeadlessDevice headless = plat::MakeHeadlessDevice();
  if (!headless) {
    state.SkipWithError("no headless device");
    return;
  }
  DeviceContext context;
  context.window = headless.window.get();
  context.device = std::move(headless.device);
  RenderResources resources;
  RenderResources::Create(resources, context.Get());
  plat::FakeClock clock(0, 1);
  plat::ScopedClock use(clock);
  g_SecondStart = 0;
  g_GameState = GameState::StageLoading;
  g_UpdateEnabled = 1;
  const FrameSteps steps{nullptr, &RenderFrame};
  for (auto _ : state) FrameTick(nullptr, &context, &resources, steps);
  RenderResources::Release(resources);
  context.device.reset();
  ResetGlobalsToInitialValues();
}
BENCHMARK(BM_FrameTickEmptyState)->Unit(benchmark::kMillisecond);

}  // namespace
