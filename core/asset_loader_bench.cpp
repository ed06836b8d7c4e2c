// Load times from the generated pack ($QUINTARA_BINARY_DIR/data.pak, or
// data.pak in the working folder) on the headless device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/asset_loader.h"
#include "core/frontend_assets.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/renderer.h"
#include "platform/golden_frame.h"

namespace {

// SetPackRootName takes the path without the .pak ending. The caller owns `gpu` because g_Device
// only borrows its raw pointer, so `gpu` must outlive every load and release. On failure the run
// is marked as skipped.
bool UseGeneratedPack(benchmark::State& state, plat::HeadlessDevice& gpu) {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  SetPackRootName(bin != nullptr ? std::string(bin) + "/data" : "data");
  gpu = plat::MakeHeadlessDevice();
  if (!gpu) {
    state.SkipWithError("no headless device");
    return false;
  }
  g_Device = gpu.device.get();
  return true;
}

void BM_LoadFrontEndAssets(benchmark::State& state) {
  plat::HeadlessDevice gpu;
  if (!UseGeneratedPack(state, gpu)) return;
  // From the second pass on, the time includes releasing the pictures the pass before left in the
  // slots.
  for (auto _ : state) LoadFrontEndAssets();
  ReleaseFrontEndTextures();
  FreeSoundBlobs();
  g_Device = nullptr;
}
BENCHMARK(BM_LoadFrontEndAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

// One stage's whole shooting-game set, stage and heroine by the arguments.
void BM_LoadStgTextures(benchmark::State& state) {
  plat::HeadlessDevice gpu;
  if (!UseGeneratedPack(state, gpu)) return;
  g_Stage = static_cast<int>(state.range(0));
  SelectedHeroine() = static_cast<int>(state.range(1));
  SelectedArsMagnaVariant() = 1;
  for (auto _ : state) LoadStgTextures();
  // The releases stay outside the timed loop, but come before g_Device is cleared and `gpu` is
  // destroyed on return.
  ReleaseStgTextureSets();
  FreeSoundBlobs();
  g_Device = nullptr;
}
// Each pair is stage, then heroine: stage 1 with heroine 1, and stage 6 with heroine 2.
BENCHMARK(BM_LoadStgTextures)
    ->Args({1, 1})
    ->Args({6, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
