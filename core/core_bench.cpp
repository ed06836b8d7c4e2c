#include <benchmark/benchmark.h>

#include <algorithm>

#include "flow/frame_loop.h"
#include "core/globals.h"
#include "core/input_moment.h"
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

// The read moment of one update, on a loop that stalls for 300 ms once a
// second and makes it up back to back, its schedule moving up to each
// moment: what every update adds to its read of the keys.
void BM_NextReadMoment(benchmark::State& state) {
  InputPace pace;
  std::uint32_t now = 0;
  std::uint32_t due = 0;
  std::uint32_t tick = 0;
  for (auto _ : state) {
    const bool stall = tick % 60 == 30;
    const std::uint32_t runAt = std::max(now + (stall ? 300u : 5u), due);
    const plat::ReadMoment moment = NextReadMoment(pace, runAt, due, runAt > due);
    benchmark::DoNotOptimize(moment);
    now = runAt;
    due = moment.asOfMs + (tick % 3 == 2 ? 17 : 16);
    ++tick;
  }
}
BENCHMARK(BM_NextReadMoment);

}  // namespace
