// Playback of a whole stage-1 replay without drawing, on one core: a
// scripted run of the first heroine is recorded once, then played back
// through the frame update from its stored frames. Reports the frames a
// second and how many times faster than real time (60 frames a second)
// that is.
#include <benchmark/benchmark.h>

#include <deque>

#include "flow/whole_run_test_support.h"
#include "platform/test_files.h"

namespace {

void BM_ReplayPlaybackStageOne(benchmark::State& state) {
  plat::test::ScratchFolder scratch;  // the run may write its save files
  whole_run::StartProgram();
  whole_run::RunSpec spec;
  spec.stage = 1;
  spec.heroine = static_cast<int>(state.range(0));
  spec.difficulty = 1;
  spec.frameCap = packtool::BossSpawnFrame(1) + 1200;
  const whole_run::RunTrace recorded = whole_run::RecordRun(spec);
  const std::deque<ReplayFrame> frames = g_Replay.frames;
  const std::size_t length = recorded.fingerprints.size();
  whole_run::LeaveGame();

  std::int64_t played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g_Replay.frames = frames;
    g_Replay.header.heroine = spec.heroine;
    g_Replay.header.arsMagnaVariant = spec.variant;
    g_Replay.header.difficulty = spec.difficulty;
    g_Replay.controlType = spec.controlType;
    g_Replay.seed = static_cast<std::int32_t>(whole_run::kRecordingSeed);
    whole_run::ChooseGame(spec);
    whole_run::ReadStageTable(spec.stage, spec.difficulty);
    ApplyReplaySettings(g_Replay);
    g_ReplayPlaying = 1;
    StartStage();
    ChangeState(GameState::StagePlay, 0, 1);
    state.ResumeTiming();
    for (std::size_t f = 0; f < length; ++f) UpdateFrame();
    state.PauseTiming();
    played += static_cast<std::int64_t>(length);
    whole_run::LeaveGame();
    g_ReplayPlaying = 0;
    state.ResumeTiming();
  }
  whole_run::EndProgram();
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(played) / 60.0, benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(length);
}
// The argument is the heroine.
BENCHMARK(BM_ReplayPlaybackStageOne)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
