// Forty channels streaming at once. Target: at most 5% of one core.
//
// BM_FortyChannelsByHand: one iteration is 100 ms of sound, the mixer and
// one refill pass per channel run by hand. "core_share" is the CPU time per
// second of sound.
// BM_FortyChannelsLive: the real stream threads and the output device
// (SDL's dummy driver when SDL_AUDIODRIVER=dummy) for one second of wall
// time per iteration; "core_share" is the process CPU time over wall time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <thread>
#include <vector>

#include "sound/ogg_decoder.h"
#include "sound/ogg_test_encoder.h"
#include "sound/sound_manager.h"
#include "sound/sound_settings.h"
#include "sound/stream_channel.h"

namespace {

constexpr int kChannels = 40;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Three seconds of looping sound: stereo at the output rate (the worst
// case), or mono at 22,050 Hz (the placeholder pack's format).
std::vector<std::uint8_t> Music(int channels, int rate) {
  return sound_test::EncodeOgg(sound_test::SineFrames(channels, rate, rate * 3, 330.0, 0.3), channels, rate,
                               0.4f);
}

void BM_FortyChannelsByHand(benchmark::State& state) {
  Vesk::Com_ptr<plat::SoundDevice> device(plat::SoundDevice::CreateManual());
  std::vector<std::unique_ptr<Vesk::StreamChannel>> channels;
  std::vector<Vesk::StreamChannel::StreamCursor> cursors;
  const std::vector<std::uint8_t> image = Music(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int c = 0; c < kChannels; ++c) {
    auto ch = std::make_unique<Vesk::StreamChannel>();
    ch->SetManualStreaming(true);
    ch->SetDevice(device);
    Vesk::sp<Vesk::PCMDecoder> d(
        new Vesk::OggDecoderInMemory("bench.ogg", true, image.data(), static_cast<std::int32_t>(image.size())));
    ch->Prepare(d);
    cursors.push_back(ch->BeginStream());
    ch->Stop();
    ch->Play(true, 1.0);
    ch->SetVolume(-1200);
    channels.push_back(std::move(ch));
  }
  std::vector<std::int16_t> out(4410 * 2);
  const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  std::int64_t steps = 0;
  for (auto _ : state) {
    device->Mix(out.data(), 4410);
    for (int c = 0; c < kChannels; ++c) channels[static_cast<std::size_t>(c)]->StreamPass(cursors[static_cast<std::size_t>(c)]);
    benchmark::DoNotOptimize(out.data());
    ++steps;
  }
  const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
  state.counters["core_share"] = cpu / (0.1 * static_cast<double>(steps));
}
BENCHMARK(BM_FortyChannelsByHand)->Args({2, 44100})->Args({1, 22050})->Unit(benchmark::kMillisecond);

void BM_FortyChannelsLive(benchmark::State& state) {
  g_VoiceOff = 0;
  g_SoundEffectsOff = 0;
  auto manager = std::make_unique<SoundManager>();
  manager->Init();
  if (manager->createdDevice == nullptr) {
    state.SkipWithError("no output device");
    return;
  }
  manager->SetVolume(0, 40);
  manager->SetVolume(1, 40);
  manager->SetVolume(2, 40);
  const std::vector<std::uint8_t> image = Music(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int c = 0; c < kChannels; ++c) {
    manager->LoadIntoChannel("bench.ogg", c, image.data(), static_cast<std::int32_t>(image.size()));
    if (state.range(2) != 0) manager->Channel(c).Play(true, 1.0);
  }
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double w0 = Seconds(CLOCK_MONOTONIC);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0;
    wall += Seconds(CLOCK_MONOTONIC) - w0;
  }
  state.counters["core_share"] = cpu / wall;
  manager.reset();
}
// The third argument 0 loads the channels without playing them: the cost
// of the polling threads and the output alone.
BENCHMARK(BM_FortyChannelsLive)->Args({2, 44100, 1})->Args({1, 22050, 1})->Args({1, 22050, 0})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
