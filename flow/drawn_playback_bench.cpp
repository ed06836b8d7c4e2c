// The game's own frames, drawn: each stage's scripted run through its boss
// (the whole-run replay tests' run of that stage: recorded undrawn, saved,
// chosen from the replay list) played back with every frame drawn on the
// headless device with the build's own pack, in a folder that holds the
// stage layouts a new game folder gets. Each frame's update, drawing
// and Present, until its picture is finished (read back), is timed on the
// wall clock and in processor time over all threads (the renderer's among
// them). Run from the release build with SDL_VIDEODRIVER=offscreen
// SDL_AUDIODRIVER=dummy, pinned with taskset to compare with the frame
// budget (taskset -c 0,1 for two cores). The argument is the stage.
//
//   frames                      the frames timed: those that start and end
//                               on the field (not the one that leaves it for
//                               the result or, downed, the replay list), but
//                               the first, which also loads the stage's
//                               pictures
//   median_ms p95_ms p99_ms max_ms   frame times on the wall clock
//   cpu_ms                      processor time per frame, all threads
//   over_16_7ms                 frames slower than a 60th of a second
//   slowest_frame               the slowest frame's number in the playback
//                               (0: its first frame)
//   slowest_quads, slowest_screens   what it drew: its quads, and the pixels
//                               it filled (every triangle's area within the
//                               screen, each pass counted) in whole screens
//   max_screens                 the most any frame filled
//   load_ms                     the stage's pictures loaded (as its loader
//                               thread does) and made ready to draw (as the
//                               loading screen's frames do), on the wall
//                               clock: what the loading screen waits for
//   as_recorded                 the frames, from the first, in which the
//                               drawn playback is still the game recorded
//                               undrawn (its fingerprint, taken after the
//                               frame's time is counted); frames beyond it
//                               are the drawn game's own
//
// The fill of the field's drawing steps is printed (standard error) for the
// slowest frame and, per frame, over the frames slower than 16.7 ms. With
// QUINTARA_SLOWEST_FRAME_DIR set, the slowest frame's picture is written
// there as stage<N>-slowest.png.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/asset_loader.h"
#include "core/frontend_assets.h"
#include "core/headless_screen.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "flow/whole_run_test_support.h"
#include "platform/bench_clock.h"
#include "platform/dialog_host.h"
#include "platform/filled_area.h"
#include "platform/golden_frame.h"
#include "platform/image.h"
#include "platform/test_files.h"
#include "stage/stg_scene_draw.h"
#include "tools/stage_layouts.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kScreen = static_cast<double>(plat::kScreenWidth) * plat::kScreenHeight;

// A headless device with the build's pack, the fixed texts and the front
// end's pictures, as the running game has them when a replay starts.
class DrawnGame {
 public:
  DrawnGame() {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    screen.Open(plat::PathBesideProgram("data"));
    g_SoundEffectsOff = 1;
    LoadFrontEndAssets();
  }
  ~DrawnGame() {
    ReleaseStgTextureSets();
    ReleaseFrontEndTextures();
    ReleaseStageTitleTextures();
    FreeSoundBlobs();
    screen.Close();
    FreeTrigTables();
    ResetGlobalsToInitialValues();
  }
  DrawnGame(const DrawnGame&) = delete;
  DrawnGame& operator=(const DrawnGame&) = delete;

  HeadlessScreen screen;
  DeviceContext& context = screen.context;
  RenderResources& resources = screen.resources;
};

// Where each step of the field's drawing ends in the frame's triangles.
class StepMarks final : public FieldStepWatcher {
 public:
  explicit StepMarks(const std::vector<plat::Vertex>& drawn) : drawn_(drawn) {}
  void Drawn(const char* step) override { ends.emplace_back(step, drawn_.size()); }
  std::vector<std::pair<const char*, std::size_t>> ends;

 private:
  const std::vector<plat::Vertex>& drawn_;
};

using StepFill = std::map<std::string, double>;  // pixels by step

// The pixels each step filled; what came after the field's steps (the
// overlays of the state's other draws) under "after the field".
StepFill FillBySteps(const std::vector<plat::Vertex>& drawn, const StepMarks& marks) {
  StepFill fill;
  std::size_t begin = 0;
  auto add = [&](const std::string& name, std::size_t end) {
    if (end > begin) fill[name] += plat::FilledArea(drawn.data() + begin, end - begin, plat::kScreenWidth,
                                                    plat::kScreenHeight);
    begin = std::max(begin, end);
  };
  for (const auto& [step, end] : marks.ends) add(step, end);
  add("after the field", drawn.size());
  return fill;
}

// The largest steps, in screens per frame over `frames` frames.
std::string Largest(const StepFill& fill, double frames) {
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [name, px] : fill) order.emplace_back(px, name);
  std::sort(order.rbegin(), order.rend());
  std::string line;
  char part[160];
  for (std::size_t i = 0; i < order.size() && i < 10; ++i) {
    std::snprintf(part, sizeof part, "%s %.2f", order[i].second.c_str(), order[i].first / frames / kScreen);
    line += (i == 0 ? "" : ", ") + std::string(part);
  }
  return line;
}

// Every frame's times, and what the slowest drew.
struct FrameLog {
  std::vector<double> wallMs;
  std::vector<double> cpuMs;
  int over = 0;
  std::size_t slowest = 0;
  double slowestQuads = 0;
  double slowestPx = 0;
  double maxPx = 0;
  std::size_t asRecorded = 0;
  StepFill slowestSteps;
  StepFill overSteps;  // summed over the frames over the budget
  plat::Image slowestPicture;

  void Add(double wall, double cpu, const std::vector<plat::Vertex>& drawn, const StepMarks& marks,
           const plat::Image& picture) {
    const StepFill steps = FillBySteps(drawn, marks);
    double px = 0;
    for (const auto& step : steps) px += step.second;
    maxPx = std::max(maxPx, px);
    if (wallMs.empty() || wall > wallMs[slowest]) {
      slowest = wallMs.size();
      slowestQuads = static_cast<double>(drawn.size()) / 6.0;
      slowestPx = px;
      slowestSteps = steps;
      slowestPicture = picture;
    }
    if (wall > kBudgetMs) {
      ++over;
      for (const auto& [name, p] : steps) overSteps[name] += p;
    }
    wallMs.push_back(wall);
    cpuMs.push_back(cpu);
  }
};

// The value below which `share` of the sorted times lie (nearest rank).
double Rank(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(std::max(1.0, share * static_cast<double>(sorted.size()) + 0.999999)) - 1;
  return sorted[std::min(at, sorted.size() - 1)];
}

void BM_DrawnStagePlayback(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const auto run = std::find_if(whole_run::kStageRuns.begin(), whole_run::kStageRuns.end(),
                                [stage](const whole_run::RunCase& c) { return c.stage == stage; });
  if (run == whole_run::kStageRuns.end()) {
    state.SkipWithError("no run of that stage");
    return;
  }
  const char* pictures = std::getenv("QUINTARA_SLOWEST_FRAME_DIR");
  const std::string pictureFolder = pictures != nullptr ? std::filesystem::absolute(pictures).string() : "";
  DrawnGame game;
  plat::test::ScratchFolder scratch;  // the program's save files and the replay
  // The scenery a new game folder lays out for every stage.
  std::filesystem::create_directories("system");
  const std::vector<std::uint8_t> layouts = packtool::MakeStageLayoutFile();
  std::ofstream("system/stage.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(layouts.data()), static_cast<std::streamsize>(layouts.size()));
  whole_run::StartProgram();
  const whole_run::RunSpec spec = whole_run::SpecOf(*run);
  const whole_run::RunTrace recorded = whole_run::RecordRun(spec);
  std::memcpy(g_Replay.header.name, "RUN", 4);
  SaveReplay(g_Replay);
  whole_run::LeaveGame();

  plat::GraphicsDevice* d = game.context.Get();
  std::vector<plat::Vertex> drawn;
  StepMarks marks(drawn);
  plat::Image picture;
  FrameLog log;
  for (auto _ : state) {
    log = FrameLog{};
    bool loaded = false;
    bool field = true;  // the frame started on the field (the playback starts there)
    std::size_t frame = 0;
    bool same = true;
    double wallStart = 0;
    double cpuStart = 0;
    double loadMs = 0;
    g_FieldStepWatcher = &marks;
    // The frame's update has run when this is called: its time began where
    // the last frame's bookkeeping ended.
    whole_run::PlayBack(stage, recorded.fingerprints.size(), nullptr, [&] {
      // The stage loader's pictures, there and ready by the first drawn frame.
      if (!loaded) {
        const double loadStart = plat::bench::WallMs();
        LoadStgTextures();
        d->PrepareTextures();
        loadMs = plat::bench::WallMs() - loadStart;
      }
      drawn.clear();
      marks.ends.clear();
      plat::RecordTriangles(*d, &drawn);
      d->BeginScene();
      DrawGameState(game.context, game.resources);
      d->EndScene();
      plat::RecordTriangles(*d, nullptr);
      d->Present();
      d->ReadBackBuffer(picture);
      const double wall = plat::bench::WallMs() - wallStart;
      const double cpu = plat::bench::ProcessCpuMs() - cpuStart;
      const bool stays = whole_run::InPlay();
      if (loaded && field && stays) log.Add(wall, cpu, drawn, marks, picture);
      if (field && same && frame < recorded.fingerprints.size() &&
          whole_run::FrameFingerprint() == recorded.fingerprints[frame]) {
        log.asRecorded = ++frame;
      } else {
        same = false;
      }
      loaded = true;
      field = stays;
      cpuStart = plat::bench::ProcessCpuMs();
      wallStart = plat::bench::WallMs();
    });
    g_FieldStepWatcher = nullptr;
    whole_run::LeavePlayBack();
    state.counters["load_ms"] = loadMs;
  }
  whole_run::EndProgram();

  std::vector<double> sorted = log.wallMs;
  std::sort(sorted.begin(), sorted.end());
  const auto frames = static_cast<double>(sorted.size());
  double cpu = 0;
  for (double c : log.cpuMs) cpu += c;
  state.counters["frames"] = frames;
  state.counters["median_ms"] = Rank(sorted, 0.5);
  state.counters["p95_ms"] = Rank(sorted, 0.95);
  state.counters["p99_ms"] = Rank(sorted, 0.99);
  state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
  state.counters["cpu_ms"] = frames > 0 ? cpu / frames : 0;
  state.counters["over_16_7ms"] = log.over;
  state.counters["slowest_frame"] = static_cast<double>(log.slowest + 1);
  state.counters["slowest_quads"] = log.slowestQuads;
  state.counters["slowest_screens"] = log.slowestPx / kScreen;
  state.counters["max_screens"] = log.maxPx / kScreen;
  state.counters["as_recorded"] = static_cast<double>(log.asRecorded);
  std::fprintf(stderr, "stage %d, slowest frame %zu (%.1f ms), screens by step: %s\n", stage, log.slowest + 1,
               sorted.empty() ? 0.0 : sorted.back(), Largest(log.slowestSteps, 1).c_str());
  if (log.over > 0) {
    std::fprintf(stderr, "stage %d, %d frames over 16.7 ms, screens per frame by step: %s\n", stage, log.over,
                 Largest(log.overSteps, log.over).c_str());
  }
  if (!pictureFolder.empty() && !sorted.empty()) {
    plat::WritePng(pictureFolder + "/stage" + std::to_string(stage) + "-slowest.png", log.slowestPicture);
  }
}
BENCHMARK(BM_DrawnStagePlayback)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
