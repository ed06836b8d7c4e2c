#include <benchmark/benchmark.h>

#include "core/flow/frame_loop.h"
#include "core/flow/game_app.h"
#include "core/globals.h"
#include "core/flow/draw_dispatch.h"
#include "core/renderer.h"
#include "core/trig_table.h"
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

// The real start-up up to the first drawn frame; the loop ends at once and
// the settings dialog is not shown (it waits for the player).
class FirstFrameHost final : public StartupHost {
 public:
  explicit FirstFrameHost(bool withRest) : withRest_(withRest) {}
  bool InstallPsgpHook() override { return real_.InstallPsgpHook(); }
  void ReadEnvironmentFile() override {
    real_.ReadEnvironmentFile();
    g_ShowSettingsAtStart = 0;
  }
  void RunSettingsDialog() override {}
  void LoadSystemFile() override { real_.LoadSystemFile(); }
  void InitGame() override { real_.InitGame(); }
  bool IsFirstInstance() override { return real_.IsFirstInstance(); }
  bool RegisterWindowClass() override { return real_.RegisterWindowClass(); }
  void CreateMainWindow() override { real_.CreateMainWindow(); }
  bool CreateGraphicsSystem() override { return real_.CreateGraphicsSystem(); }
  bool CreateDevice(DeviceContext& c) override { return real_.CreateDevice(c); }
  bool CreateRenderResources(RenderResources& r, DeviceContext& c) override {
    return real_.CreateRenderResources(r, c);
  }
  void RenderFirstFrame(RenderResources& r, DeviceContext& c) override { real_.RenderFirstFrame(r, c); }
  void InitLoadingScreen() override {
    if (withRest_) real_.InitLoadingScreen();
  }
  void PublishMainWindow() override { real_.PublishMainWindow(); }
  void StartSound() override {
    if (withRest_) real_.StartSound();
  }
  void InitInput() override {
    if (withRest_) real_.InitInput();
  }
  void InstallFontAndLoadAssets() override {
    if (withRest_) real_.InstallFontAndLoadAssets();
  }
  int RunMainLoop(DeviceContext&, RenderResources&) override { return 0; }
  void ShowMessage(const char* text, const char*) override {
    failed = true;
    message = text;
  }
  const char* message = "";
  bool failed = false;

 private:
  GameStartupHost real_;
  bool withRest_;
};

// Argument 1: also the loading screen, sound, input, UI font and front-end
// assets (from data.pak in the working folder, when there is one).
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    FirstFrameHost host(state.range(0) != 0);
    RunGame(host);
    if (host.failed) {
      state.SkipWithError(host.message);
      break;
    }
    FreeTrigTables();
    ResetGlobalsToInitialValues();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
