// The game's frame tick on a clock driven by hand, for the tests and the
// benchmarks of its pace: frame i's drawing takes the time it is given, and
// each update reads the keys' moment as PollInput does (the moment, then
// the schedule moved up to it), without a game to update.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/frame_schedule.h"
#include "core/globals.h"
#include "core/input_moment.h"
#include "flow/frame_loop.h"
#include "platform/clock.h"

namespace paced_loop {

// One update as the frame tick ran it, and the moment it read as of.
struct Update {
  std::uint32_t nowMs;
  std::uint32_t dueMs;  // before its read moved the schedule up
  bool backToBack;      // the tick before it did not wait
  std::uint32_t asOfMs;
  std::uint32_t lastLookMs;
};

// What the steps below run on.
struct Run {
  plat::FakeClock* clock = nullptr;
  const std::vector<std::uint32_t>* frameMs = nullptr;
  const std::map<std::size_t, std::uint32_t>* stalledInWait = nullptr;
  bool movesSchedule = true;
  InputPace pace;
  std::size_t tick = 0;
  std::vector<Update> updates;
};
inline Run* g_Run = nullptr;

// A stall in the wait of the tick before comes first.
inline void ReadStep() {
  Run& run = *g_Run;
  const bool waited = g_LastTickWaited != 0;
  if (const auto stall = run.stalledInWait->find(run.tick - 1); run.tick > 0 && waited && stall != run.stalledInWait->end()) {
    run.clock->Advance(stall->second);
  }
  const std::uint32_t now = run.clock->NowMs();
  const std::uint32_t due = ScheduledUpdateMs();
  const plat::ReadMoment moment = NextReadMoment(run.pace, now, due, !waited);
  if (run.movesSchedule) MoveScheduleUpTo(moment.asOfMs);
  run.updates.push_back({now, due, run.tick > 0 && !waited, moment.asOfMs, moment.lastLookMs});
}

inline void DrawStep(RenderResources*, DeviceContext*) {
  Run& run = *g_Run;
  run.clock->Advance((*run.frameMs)[run.tick]);
  ++run.tick;
}

// The updates the frame tick runs from `startMs` when frame i's drawing
// takes frameMs[i]; a frame in `stalledInWait` stands still that many ms
// more once it has waited for its due time (if it waited), before the next
// update. Without `movesSchedule` the reads move nothing: the plain tick,
// which keeps the most pace the clock's windows allow.
inline std::vector<Update> Ticks(const std::vector<std::uint32_t>& frameMs,
                                 const std::map<std::size_t, std::uint32_t>& stalledInWait = {},
                                 std::uint32_t startMs = 1000, bool movesSchedule = true) {
  ResetGlobalsToInitialValues();
  plat::FakeClock clock(startMs);
  plat::ScopedClock use(clock);
  Run run;
  run.clock = &clock;
  run.frameMs = &frameMs;
  run.stalledInWait = &stalledInWait;
  run.movesSchedule = movesSchedule;
  g_Run = &run;
  OpenScheduleWindow(startMs);
  g_GameState = GameState::Title;
  const FrameSteps steps{&ReadStep, &DrawStep};
  while (run.tick < frameMs.size()) FrameTick(nullptr, nullptr, nullptr, steps);
  g_Run = nullptr;
  ResetGlobalsToInitialValues();
  return run.updates;
}

}  // namespace paced_loop
