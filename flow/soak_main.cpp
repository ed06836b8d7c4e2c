// The soak: random input through every stage for a long while (an hour by
// default), headless and undrawn, best from the sanitizer build, with the
// memory sampled as it goes. Run on demand, never by the tests:
//   soak [--minutes M] [--seed S] [--sample-seconds N]
// Legs of play follow each other: stages 1 to 6 in turn, from the stage's
// start and from its boss, each heroine, special and difficulty in turn.
// A leg holds random keys (pause, special and the menus' keys among them)
// for random stretches until the game has left play for ten seconds or
// ten minutes of play have passed; then everything it made is given back.
// Every N seconds a line gives the time, frames, legs, the stage, the
// resident memory and the heap in use (sanitizer build); the heap is also
// taken after each leg, when nothing of a run is left, so growth between
// legs is a leak. The last lines sum it up.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "flow/whole_run_test_support.h"
#include "platform/message_box.h"

// The sanitizer's count of the bytes the program holds; absent elsewhere.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMb() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMb() {
  if (__sanitizer_get_current_allocated_bytes == nullptr) return -1.0;
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
}

class RandomKeys {
 public:
  explicit RandomKeys(std::uint32_t seed) : rng_(seed) {}

  // New keys every 1 to 40 frames; the special seldom, the pause (whose
  // menu may end the game) about once in two minutes.
  void Hold() {
    if (left_-- > 0) return;
    left_ = static_cast<int>(Next() % 40u);
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    static constexpr int kKeys[] = {plat::key::Left, plat::key::Right, plat::key::Up, plat::key::Down,
                                    plat::key::Z,    plat::key::S,     plat::key::X,  plat::key::C,
                                    plat::key::D,    plat::key::A,     plat::key::Return, plat::key::Space};
    for (int key : kKeys) {
      if (Next() % 3u == 0) g_KeyState[key] = 0x80;
    }
    if (Next() % 400u == 0) g_KeyState[plat::key::F] = 0x80;
    if (Next() % 30u == 0) g_KeyState[plat::key::V] = 0x80;
  }

 private:
  std::uint32_t Next() { return static_cast<std::uint32_t>(rng_()); }
  std::mt19937 rng_;
  int left_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double minutes = 60.0;
  unsigned seed = 1;
  double sampleSeconds = 30.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--minutes") {
      minutes = std::strtod(argv[i + 1], nullptr);
    } else if (arg == "--seed") {
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (arg == "--sample-seconds") {
      sampleSeconds = std::strtod(argv[i + 1], nullptr);
    } else {
      std::fprintf(stderr, "usage: soak [--minutes M] [--seed S] [--sample-seconds N]\n");
      return 2;
    }
  }
  // A refused file's message box has no one to answer it here.
  int messages = 0;
  plat::SetMessageBoxHandler([&messages](const plat::MessageBoxRecord&) { ++messages; });

  const double start = Now();
  const double end = start + minutes * 60.0;
  double nextSample = start;
  long frames = 0;
  int legs = 0;
  int bossLegs = 0;
  int bossesReached = 0;
  double residentMax = 0.0;
  double heapMax = 0.0;
  double heapAfterFirstLeg = -1.0;
  double heapAfterLastLeg = -1.0;
  RandomKeys keys(seed);
  std::printf("soak: seconds frames legs stage resident_mb heap_mb\n");
  while (Now() < end) {
    whole_run::RunSpec spec;
    spec.stage = 1 + (legs / 2) % 6;
    spec.startAtBoss = legs % 2;
    spec.heroine = 1 + (legs / 12) % 3;
    spec.variant = (legs / 36) % 2;
    spec.difficulty = 1 + (legs / 72) % 4;
    spec.controlType = legs % 3;
    whole_run::PrepareGame(spec);
    whole_run::BeginPlay();
    bool bossSeen = false;
    int outOfPlay = 0;
    for (int frame = 0; frame < 36000 && outOfPlay < 600; ++frame) {
      keys.Hold();
      UpdateFrame();
      ++frames;
      outOfPlay = whole_run::InPlay() ? 0 : outOfPlay + 1;
      if (g_GameState == GameState::BossBattle || g_GameState == GameState::BossWarning) bossSeen = true;
      const double now = Now();
      if (now >= nextSample) {
        const double resident = ResidentMb();
        const double heap = HeapMb();
        residentMax = std::max(residentMax, resident);
        heapMax = std::max(heapMax, heap);
        std::printf("soak: %.0f %ld %d %d %.1f %.1f\n", now - start, frames, legs, g_Stage, resident, heap);
        std::fflush(stdout);
        nextSample = now + sampleSeconds;
      }
      if (now >= end) break;
    }
    whole_run::EndRun();
    ++legs;
    bossLegs += spec.startAtBoss;
    bossesReached += bossSeen ? 1 : 0;
    heapAfterLastLeg = HeapMb();
    if (heapAfterFirstLeg < 0.0) heapAfterFirstLeg = heapAfterLastLeg;
  }
  const double resident = ResidentMb();
  std::printf("soak: %.0f s, %ld frames (%.0f a second), %d legs (%d from a boss), a boss fought in %d, %d messages\n",
              Now() - start, frames, static_cast<double>(frames) / std::max(1.0, Now() - start), legs, bossLegs,
              bossesReached, messages);
  std::printf("soak: resident %.1f MB at the end, %.1f MB at most; heap %.1f MB at most, %.1f MB after the first leg, "
              "%.1f MB after the last\n",
              resident, std::max(residentMax, resident), heapMax, heapAfterFirstLeg, heapAfterLastLeg);
  return 0;
}
