#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "platform/input.h"

namespace {

void PushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

// Keys with a number of their own: taps of each, `changes` waiting in all.
void Queue(int changes) {
  int queued = 0;
  while (queued < changes) {
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD && queued < changes; ++sc) {
      PushKey(static_cast<SDL_Scancode>(sc), queued / (SDL_SCANCODE_KP_PERIOD - SDL_SCANCODE_A + 1) % 2 == 0);
      ++queued;
    }
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

class Devices {
 public:
  Devices() {
    plat::InitInputDevices(800);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
  }
  ~Devices() { plat::ShutdownInputDevices(); }
};

// A game update's read with 1,024 changes waiting (the most that wait), of
// the 95 keys from A to the keypad's point: it takes one press or let-go of
// each key and leaves the rest. The waiting changes are queued again,
// untimed, before each read.
void BM_ReadWith1024ChangesWaiting(benchmark::State& state) {
  Devices devices;
  plat::InputState input;
  for (auto _ : state) {
    state.PauseTiming();
    plat::ReadInput(input);
    Queue(plat::kMaxWaitingChanges);
    state.ResumeTiming();
    plat::ReadInput(input, plat::ReadMoment{plat::TimeMs() + 1000, plat::TimeMs()});
    benchmark::DoNotOptimize(input.keys);
  }
}
BENCHMARK(BM_ReadWith1024ChangesWaiting);

// The same changes all still to come (a read for a moment before them),
// read again and again: a walk over what waits, taking nothing.
void BM_ReadWith1024ChangesToCome(benchmark::State& state) {
  Devices devices;
  plat::InputState input;
  plat::ReadInput(input);
  const std::uint32_t before = plat::TimeMs();
  Queue(plat::kMaxWaitingChanges);
  for (auto _ : state) {
    plat::ReadInput(input, plat::ReadMoment{before - 1000, before - 1000});
    benchmark::DoNotOptimize(input.keys);
  }
}
BENCHMARK(BM_ReadWith1024ChangesToCome);

// A read with nothing waiting, as most of a game's are.
void BM_ReadWithNothingWaiting(benchmark::State& state) {
  Devices devices;
  plat::InputState input;
  plat::ReadInput(input);
  for (auto _ : state) {
    plat::ReadInput(input, plat::ReadMoment{plat::TimeMs(), plat::TimeMs()});
    benchmark::DoNotOptimize(input.keys);
  }
}
BENCHMARK(BM_ReadWithNothingWaiting);

}  // namespace
