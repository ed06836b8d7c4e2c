// Start-up, its pictures and the memory at the title and in stage 1, each
// printed beside its reference measured in the same run. From the release
// build folder (the pack is $QUINTARA_BINARY_DIR/data.pak, or data.pak in
// the working folder), with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
//
// BM_StartUpAgainstPackReads: the real start-up from its first drawn frame
// to the running main loop ("startup_ms"; "first_frame_ms" is the time
// before that frame) against reading and decoding the very pack entries
// that start-up read, one after another on one thread ("reference_ms").
// BM_StartUpPicturesAgainstCopy: decoding every DDS picture start-up loads
// ("decode_ms") against copying each picture's bytes into a new buffer of
// its size ("copy_ms").
// BM_TitleMainThread: the main thread's processor time over four seconds
// after nine at the title ("title_cpu_pct", percent of one core: the title
// idle, its fade-in and first flash long past) against a bare device that
// clears and presents sixty frames a second with the same frame wait, over
// four seconds after one of warming up ("bare_cpu_pct": the driver builds
// its programs on the first frames).
// BM_ScreenFrameRates: frames a second of the real main loop's tick (its
// frame wait included: 60 is the most) at the title ("title_fps"), in the
// ranking view ("ranking_fps"), in the replay list ("replays_fps", of the
// replays in ./replay) and in stage 1's play ("stage_fps"), one after
// another in one run. Text-heavy screens must keep up with the title, or
// key presses are lost.
// BM_PeakMemory: peak resident memory with only the device made (the bare
// SDL and OpenGL process, "bare_mb"), at the title ("title_mb": start-up,
// then frames until the title has shown) and in stage 1 ("stage1_mb": the
// front end let go, stage 1 loaded and played for two seconds). Peaks are
// per process: run it alone, --benchmark_filter=BM_PeakMemory.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "flow/frame_loop.h"
#include "flow/game_app.h"
#include "flow/transition.h"
#include "core/game_state.h"
#include "records/replay.h"
#include "stage/stage_start.h"
#include "platform/dds.h"
#include "platform/clock.h"
#include "platform/golden_frame.h"
#include "platform/memory.h"

namespace {

// Milliseconds on the monotonic clock. (<chrono> cannot be compiled with
// the game's execution character set.)
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The entries the pack reader finds while recording.
struct EntryLog {
  std::mutex mutex;
  bool recording = false;
  std::vector<std::string> names;
};

EntryLog& Log() {
  static EntryLog log;
  return log;
}

using Locate = zip_int64_t (*)(zip_t*, const char*, zip_flags_t);

Locate RealLocate() {
  static const auto real = reinterpret_cast<Locate>(dlsym(RTLD_NEXT, "zip_name_locate"));
  return real;
}

}  // namespace

// Every pack read of the game looks its entry up here: this program
// watches the call on its way to libzip.
extern "C" zip_int64_t zip_name_locate(zip_t* archive, const char* name, zip_flags_t flags) {
  const zip_int64_t index = RealLocate()(archive, name, flags);
  EntryLog& log = Log();
  std::lock_guard<std::mutex> hold(log.mutex);
  if (log.recording && index >= 0) {
    if (const char* found = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW)) {
      log.names.emplace_back(found);
    }
  }
  return index;
}

namespace {

void UseBuiltPack() {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  SetPackRootName(bin != nullptr ? std::string(bin) + "/data" : "data");
}

// The real start-up, timed. No settings dialog (it would wait for the
// player) and no check for another running copy (one on this machine would
// stop the benchmark); `loop` stands for the main loop.
class TimedStartUp final : public StartupHost {
 public:
  explicit TimedStartUp(int (*loop)(DeviceContext&, RenderResources&) = nullptr) : loop_(loop) {}
  bool InstallPsgpHook() override { return real_.InstallPsgpHook(); }
  bool ReadEnvironmentFile() override {
    const bool read = real_.ReadEnvironmentFile();
    g_ShowSettingsAtStart = 0;
    return read;
  }
  void RunSettingsDialog() override {}
  bool OpenPack() override { return real_.OpenPack(); }
  void LoadSystemFile() override { real_.LoadSystemFile(); }
  void InitGame() override { real_.InitGame(); }
  bool IsFirstInstance() override { return true; }
  bool RegisterWindowClass() override { return real_.RegisterWindowClass(); }
  void CreateMainWindow() override { real_.CreateMainWindow(); }
  bool CreateGraphicsSystem() override { return real_.CreateGraphicsSystem(); }
  bool CreateDevice(DeviceContext& c) override { return real_.CreateDevice(c); }
  bool CreateRenderResources(RenderResources& r, DeviceContext& c) override {
    return real_.CreateRenderResources(r, c);
  }
  void RenderFirstFrame(RenderResources& r, DeviceContext& c) override {
    real_.RenderFirstFrame(r, c);
    firstFrame = NowMs();
  }
  void InitLoadingScreen() override { real_.InitLoadingScreen(); }
  void PublishMainWindow() override { real_.PublishMainWindow(); }
  void StartSound() override { real_.StartSound(); }
  void InitInput() override { real_.InitInput(); }
  void InstallFontAndLoadAssets() override { real_.InstallFontAndLoadAssets(); }
  int RunMainLoop(DeviceContext& c, RenderResources& r) override {
    loopStart = NowMs();
    const int code = loop_ != nullptr ? loop_(c, r) : 0;
    // As a quit does; and the loading screen's captions go too, so the next
    // run starts from nothing (the general backgrounds went with the quit).
    Shutdown();
    WaitForLoaderThreads();
    ReleaseLoadingCaptionTextures();
    return code;
  }
  void ShowMessage(const char* text, const char*) override {
    failed = true;
    message = text;
  }

  double firstFrame = 0;
  double loopStart = 0;
  const char* message = "";
  bool failed = false;

 private:
  GameStartupHost real_;
  int (*loop_)(DeviceContext&, RenderResources&);
};

// One start-up; the entries it opened are recorded. False (with the error
// set) when it failed.
bool StartUp(benchmark::State& state, TimedStartUp& host, double& begin) {
  {
    std::lock_guard<std::mutex> hold(Log().mutex);
    Log().recording = true;
    Log().names.clear();
  }
  begin = NowMs();
  RunGame(host);
  {
    std::lock_guard<std::mutex> hold(Log().mutex);
    Log().recording = false;
  }
  FreeTrigTables();
  ResetGlobalsToInitialValues();
  if (host.failed) state.SkipWithError(host.message);
  return !host.failed;
}

// Reads and decodes the entries one after another with the pack reader;
// returns the bytes of each.
std::vector<std::vector<unsigned char>> ReadInTurn(const std::vector<std::string>& names) {
  std::vector<std::vector<unsigned char>> out;
  PackSession session;
  for (const std::string& name : names) {
    const std::size_t slash = name.rfind('/');
    session.SetFolder(slash == std::string::npos ? "" : name.substr(0, slash).c_str());
    PackBlob blob = ReadPackFile(session.Manager(), name.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    out.emplace_back(blob.bytes.get(), blob.bytes.get() + blob.size);
  }
  return out;
}

std::vector<std::string> RecordedNames() {
  std::lock_guard<std::mutex> hold(Log().mutex);
  return Log().names;
}

void BM_StartUpAgainstPackReads(benchmark::State& state) {
  UseBuiltPack();
  plat::MapLargeBlocks();
  double startUp = 0;
  double firstFrame = 0;
  double reference = 0;
  std::size_t entries = 0;
  for (auto _ : state) {
    TimedStartUp host;
    double begin = 0;
    if (!StartUp(state, host, begin)) return;
    startUp += host.loopStart - host.firstFrame;
    firstFrame += host.firstFrame - begin;

    const std::vector<std::string> names = RecordedNames();
    const double t = NowMs();
    const auto read = ReadInTurn(names);
    reference += NowMs() - t;
    benchmark::DoNotOptimize(read.data());
    entries = names.size();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["startup_ms"] = startUp / n;
  state.counters["first_frame_ms"] = firstFrame / n;
  state.counters["reference_ms"] = reference / n;
  state.counters["ratio"] = startUp / reference;
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_StartUpAgainstPackReads)->Unit(benchmark::kMillisecond)->Iterations(5);

bool IsDds(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0;
}

void BM_StartUpPicturesAgainstCopy(benchmark::State& state) {
  UseBuiltPack();
  plat::MapLargeBlocks();
  TimedStartUp host;
  double begin = 0;
  if (!StartUp(state, host, begin)) return;
  std::vector<std::vector<unsigned char>> pictures = ReadInTurn(RecordedNames());
  std::erase_if(pictures, [](const std::vector<unsigned char>& p) { return !IsDds(p); });
  double decode = 0;
  double copy = 0;
  for (auto _ : state) {
    double t = NowMs();
    for (const auto& p : pictures) {
      plat::DdsImage image;
      plat::DecodeDds(p.data(), p.size(), image);
      benchmark::DoNotOptimize(image.argb.data());
    }
    decode += NowMs() - t;

    t = NowMs();
    for (const auto& p : pictures) {
      // The picture's pixel count from its header, as a decoder allocates.
      std::uint32_t height = 0;
      std::uint32_t width = 0;
      std::memcpy(&height, p.data() + 12, 4);
      std::memcpy(&width, p.data() + 16, 4);
      auto plain = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t{width} * height);
      std::memcpy(plain.get(), p.data() + 128, std::min<std::size_t>(p.size() - 128, std::size_t{width} * height * 4));
      benchmark::DoNotOptimize(plain.get());
    }
    copy += NowMs() - t;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["decode_ms"] = decode / n;
  state.counters["copy_ms"] = copy / n;
  state.counters["ratio"] = decode / copy;
}
BENCHMARK(BM_StartUpPicturesAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Ticks the real main loop's frame step until the title state is up (the
// opening logo passes by itself), then a second more.
void TickToTitle(DeviceContext& context, RenderResources& resources) {
  const double giveUp = NowMs() + 30000;
  while (g_GameState != GameState::Title && NowMs() < giveUp) FrameTick(nullptr, &context, &resources);
  for (int i = 0; i < 60; ++i) FrameTick(nullptr, &context, &resources);
}

constexpr int kMeasuredFrames = 4 * 60;
double g_TitleCpuPct = 0;

int IdleAtTitle(DeviceContext& context, RenderResources& resources) {
  TickToTitle(context, resources);  // the title's first second
  for (int i = 60; i < 9 * 60; ++i) FrameTick(nullptr, &context, &resources);
  const double cpu = ThreadCpuMs();
  const double wall = NowMs();
  for (int i = 0; i < kMeasuredFrames; ++i) FrameTick(nullptr, &context, &resources);
  g_TitleCpuPct = 100.0 * (ThreadCpuMs() - cpu) / (NowMs() - wall);
  return 0;
}

void BM_TitleMainThread(benchmark::State& state) {
  UseBuiltPack();
  plat::MapLargeBlocks();
  for (auto _ : state) {
    double bare = 0;
    {
      plat::HeadlessDevice headless = plat::MakeHeadlessDevice();
      if (!headless) {
        state.SkipWithError("no headless device");
        return;
      }
      constexpr int kWarmUpFrames = 60;
      const std::uint32_t start = plat::TimeMs();
      double cpu = 0;
      double wall = 0;
      for (int i = 1; i <= kWarmUpFrames + kMeasuredFrames; ++i) {
        if (i == kWarmUpFrames + 1) {
          cpu = ThreadCpuMs();
          wall = NowMs();
        }
        headless.device->BeginScene();
        headless.device->Clear(0xFF000000u);
        headless.device->EndScene();
        headless.device->Present();
        const auto due = start + static_cast<std::uint32_t>(i * 1000 / 60);
        while (static_cast<std::int32_t>(plat::TimeMs() - due) < 0) plat::SleepUntilMs(due);
      }
      bare = 100.0 * (ThreadCpuMs() - cpu) / (NowMs() - wall);
    }
    TimedStartUp host(&IdleAtTitle);
    double begin = 0;
    if (!StartUp(state, host, begin)) return;
    state.counters["title_cpu_pct"] = g_TitleCpuPct;
    state.counters["bare_cpu_pct"] = bare;
  }
}
BENCHMARK(BM_TitleMainThread)->Unit(benchmark::kSecond)->Iterations(1);

// The way into stage 1, as the stage title takes it: every picture and
// sound of the front end let go, then the stage title's pictures and
// stage 1's set loaded (as its loader thread does) and the stage started.
void LeaveFrontEnd() {
  ReleaseAllTextures();
  ReleaseSoundBlobs();
}

void StartStage1() {
  LoadStageTitleTextures();
  g_Stage = 1;
  SelectedHeroine() = 1;
  SelectedArsMagnaVariant() = 1;
  LoadStgTextures();
  StartStage();
  ChangeState(GameState::StagePlay, 0, 1);
}

double g_ScreenFps[4] = {};
int g_ListedReplays = 0;

// Frames a second over `frames` ticks of the main loop.
double TickRate(DeviceContext& context, RenderResources& resources, int frames) {
  const double wall = NowMs();
  for (int i = 0; i < frames; ++i) FrameTick(nullptr, &context, &resources);
  return 1000.0 * frames / (NowMs() - wall);
}

// The title, then the two record screens as the title menu opens them, then
// stage 1 as the way into it loads it; each settles for a second first.
int VisitScreens(DeviceContext& context, RenderResources& resources) {
  constexpr int kFrames = 300;
  TickToTitle(context, resources);
  g_ScreenFps[0] = TickRate(context, resources, kFrames);
  ChangeState(GameState::RankingView, 0, 1);
  TickRate(context, resources, 60);
  g_ScreenFps[1] = TickRate(context, resources, kFrames);
  ListReplays(g_Replay);
  g_ListedReplays = g_Replay.headerCount;
  ChangeState(GameState::ReplaySelect, 0, 1);
  TickRate(context, resources, 60);
  g_ScreenFps[2] = TickRate(context, resources, kFrames);
  LeaveFrontEnd();
  StartStage1();
  TickRate(context, resources, 60);
  g_ScreenFps[3] = TickRate(context, resources, kFrames);
  ResetStageTasks();
  return 0;
}

void BM_ScreenFrameRates(benchmark::State& state) {
  UseBuiltPack();
  plat::MapLargeBlocks();
  for (auto _ : state) {
    TimedStartUp host(&VisitScreens);
    double begin = 0;
    if (!StartUp(state, host, begin)) return;
    state.counters["title_fps"] = g_ScreenFps[0];
    state.counters["ranking_fps"] = g_ScreenFps[1];
    state.counters["replays_fps"] = g_ScreenFps[2];
    state.counters["stage_fps"] = g_ScreenFps[3];
    state.counters["replays"] = g_ListedReplays;
  }
}
BENCHMARK(BM_ScreenFrameRates)->Unit(benchmark::kSecond)->Iterations(1);

// Peak resident memory of this process since the last reset, in MB.
double PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double g_TitleMb = 0;
double g_Stage1Mb = 0;

// The main loop until the title has shown for a second (the opening logo
// passes by itself); then what the way into stage 1 does to memory: every
// picture and sound of the front end let go, the stage title's pictures
// and stage 1's set loaded (as its loader thread does), the stage started
// and two seconds of it played. The stage's peak is its own: the title's
// is forgotten once the front end has gone.
int TitleThenStage1(DeviceContext& context, RenderResources& resources) {
  TickToTitle(context, resources);
  g_TitleMb = PeakMb();
  LeaveFrontEnd();
  ResetPeak();
  StartStage1();
  for (int i = 0; i < 120; ++i) FrameTick(nullptr, &context, &resources);
  g_Stage1Mb = PeakMb();
  ResetStageTasks();
  return 0;
}

void BM_PeakMemory(benchmark::State& state) {
  UseBuiltPack();
  plat::MapLargeBlocks();
  for (auto _ : state) {
    ResetPeak();
    double bare = 0;
    {
      plat::HeadlessDevice headless = plat::MakeHeadlessDevice();
      if (!headless) {
        state.SkipWithError("no headless device");
        return;
      }
      headless.device->BeginScene();
      headless.device->Clear(0xFF000000u);
      headless.device->EndScene();
      headless.device->Present();
      bare = PeakMb();
    }
    TimedStartUp host(&TitleThenStage1);
    double begin = 0;
    if (!StartUp(state, host, begin)) return;
    state.counters["bare_mb"] = bare;
    state.counters["title_mb"] = g_TitleMb;
    state.counters["stage1_mb"] = g_Stage1Mb;
  }
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
