// The pace the frame loop keeps and how late it reads presses, frame
// pattern by frame pattern: the game's frame tick on a clock that moves
// only as the frames' drawing and the stalls say, each update reading the
// keys as the game does (its moment, then the schedule moved up to it).
// Each pattern runs twice: with the game's reads, and with a schedule that
// nothing moves (the plain fixed-step tick), whose pace is the most the
// loop can keep. Counters: updates a second of the clock, of the game and
// of the plain tick; and of presses taken in the loop's pump (in the read's
// own millisecond) at random moments, the share read by the first update
// free to read them, by the second, later, and the longest wait, from when
// the pump took the press to the update that read it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flow/paced_loop_test_support.h"

namespace {

constexpr std::size_t kFrames = 3600;  // a minute at 60 a second
constexpr int kRuns = 10;

// A frame pattern: the ms each frame of a run takes to draw, stalls
// included, drawn from its generator.
using Pattern = std::function<std::vector<std::uint32_t>(std::mt19937&)>;

std::uint32_t Between(std::mt19937& random, std::uint32_t lo, std::uint32_t hi) {
  return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
}

// A run whose frame `i` takes `frame(random, i)`.
Pattern Each(std::function<std::uint32_t(std::mt19937&, std::size_t)> frame) {
  return [frame](std::mt19937& random) {
    std::vector<std::uint32_t> frames;
    for (std::size_t i = 0; i < kFrames; ++i) frames.push_back(frame(random, i));
    return frames;
  };
}

Pattern Uniform(std::uint32_t lo, std::uint32_t hi) {
  return Each([lo, hi](std::mt19937& random, std::size_t) { return Between(random, lo, hi); });
}

Pattern Cycle(std::vector<std::uint32_t> ms) {
  return Each([ms](std::mt19937&, std::size_t i) { return ms[i % ms.size()]; });
}

// The software renderer's frames: 7 to 12 ms, one in ten of 17 to 25.
std::uint32_t SoftwareFrame(std::mt19937& random) {
  return Between(random, 0, 9) == 0 ? Between(random, 17, 25) : Between(random, 7, 12);
}

// `frame`'s frames with stalls of `lo` to `hi` ms every `everyLo` to
// `everyHi` ms of frames drawn.
Pattern WithStalls(std::function<std::uint32_t(std::mt19937&)> frame, std::uint32_t lo, std::uint32_t hi,
                   std::uint32_t everyLo, std::uint32_t everyHi) {
  return [=](std::mt19937& random) {
    std::vector<std::uint32_t> frames;
    std::uint32_t drawn = 0;
    std::uint32_t next = Between(random, everyLo, everyHi);
    while (frames.size() < kFrames) {
      std::uint32_t ms = frame(random);
      drawn += std::max<std::uint32_t>(ms, 16);
      if (drawn >= next) {
        ms += Between(random, lo, hi);
        next = drawn + Between(random, everyLo, everyHi);
      }
      frames.push_back(ms);
    }
    return frames;
  };
}

using paced_loop::Ticks;
using paced_loop::Update;

double PerSecond(const std::vector<Update>& updates) {
  return static_cast<double>(updates.size() - 1) * 1000.0 / (updates.back().nowMs - updates.front().nowMs);
}

struct Presses {
  double all = 0, first = 0, second = 0, later = 0;
  std::uint32_t longestMs = 0;
};

// Presses at random moments after the first second: each taken by the pump
// before the first update at or after it, in that update's millisecond, and
// read by the first update whose moment has come to it.
void ReadPresses(const std::vector<Update>& updates, std::mt19937& random, Presses& presses) {
  for (std::size_t free = 61; free + 1 < updates.size(); ++free) {
    if (Between(random, 0, 2) != 0) continue;
    const std::uint32_t taken = updates[free].nowMs;
    std::size_t read = free;
    while (read < updates.size() && static_cast<std::int32_t>(updates[read].asOfMs - taken) < 0) ++read;
    if (read == updates.size()) break;
    presses.all += 1;
    (read == free ? presses.first : read == free + 1 ? presses.second : presses.later) += 1;
    presses.longestMs = std::max(presses.longestMs, updates[read].nowMs - taken);
  }
}

void BM_FramePace(benchmark::State& state, const Pattern& pattern) {
  double game = 0;
  double plain = 0;
  Presses presses;
  for (auto _ : state) {
    game = plain = 0;
    presses = Presses{};
    for (int run = 0; run < kRuns; ++run) {
      std::mt19937 random(static_cast<std::uint32_t>(100 + run));
      const std::vector<std::uint32_t> frames = pattern(random);
      const std::vector<Update> read = Ticks(frames);
      game += PerSecond(read) / kRuns;
      plain += PerSecond(Ticks(frames, {}, 1000, false)) / kRuns;
      ReadPresses(read, random, presses);
    }
  }
  state.counters["updates_per_s"] = game;
  state.counters["plain_tick_per_s"] = plain;
  state.counters["read_by_first"] = presses.first / presses.all;
  state.counters["read_by_second"] = presses.second / presses.all;
  state.counters["read_later"] = presses.later / presses.all;
  state.counters["longest_wait_ms"] = presses.longestMs;
}

const struct Registered {
  Registered() {
    const std::pair<const char*, Pattern> patterns[] = {
        {"random 5-25 ms", Uniform(5, 25)},
        {"random 8-24 ms", Uniform(8, 24)},
        {"random 3-27 ms", Uniform(3, 27)},
        {"random 5-28 ms", Uniform(5, 28)},
        {"random 2-30 ms", Uniform(2, 30)},
        {"random 10-22 ms", Uniform(10, 22)},
        {"random 13-20 ms", Uniform(13, 20)},
        {"10/20 ms", Cycle({10, 20})},
        {"4/29/4 ms", Cycle({4, 29, 4})},
        {"8/40 ms", Cycle({8, 40})},
        {"10/30 ms", Cycle({10, 30})},
        {"steady 16 ms", Cycle({16})},
        {"7-12 ms, one in ten of 17-25", Each([](std::mt19937& random, std::size_t) { return SoftwareFrame(random); })},
        {"steady 25 ms", Cycle({25})},
        {"steady 33 ms", Cycle({33})},
        {"steady 50 ms", Cycle({50})},
        {"steady 100 ms", Cycle({100})},
        {"steady 200 ms", Cycle({200})},
        {"software frames, a 200 ms stall every 3 s", WithStalls(SoftwareFrame, 200, 200, 3000, 3000)},
        {"software frames, 100-300 ms stalls every 1-2 s", WithStalls(SoftwareFrame, 100, 300, 1000, 2000)},
        {"12-17 ms, 30-250 ms stalls every 0.5-2 s",
         WithStalls([](std::mt19937& random) { return Between(random, 12, 17); }, 30, 250, 500, 2000)},
    };
    for (const auto& [name, pattern] : patterns) {
      benchmark::RegisterBenchmark((std::string("BM_FramePace/") + name).c_str(),
                                   [pattern](benchmark::State& state) { BM_FramePace(state, pattern); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
} g_Registered;

}  // namespace
