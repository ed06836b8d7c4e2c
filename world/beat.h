// The Beat meter: the chain of the heroine's counters and reflections,
// shown at the top left, and the flames it throws while its level is up.
// The count (0..777) sets g_BeatLevel (200, 500, 777), which multiplies the
// score and sizes the point items; it is lost when no hit follows for a
// while, unless the stage holds it (g_BeatHold).
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

inline constexpr std::int32_t kBeatMaxCount = 777;

// g_BeatLevel of a count: 0 below 200, 1 below 500, 2 below 777, 3 at 777.
int BeatLevelOf(int count);

class Beat : public Move {
 public:
  TASK_POOL_HELPERS(g_BeatList)
  Beat();
  // Never ends.
  int Update() override;
  // Also throws the flames (a g_Random draw of three numbers each).
  void Draw(DeviceContext& device, RenderResources& resources) override;

  QuadCorners corners{};
  std::int32_t slideTimer = 0;  // 128 at a hit, down to 88; 0: never shown
  std::int32_t hitFlag = 0;     // set by the hit code when it raises the count
  std::int32_t count = 0;
  float labelShrink = 0.0f;
  float digitShrink = 0.0f;
  std::int32_t holdTimer = 0;   // 100 while the slide runs, then counts down
  std::int32_t fireClock = 0;
};

// A white flame (kind 0) or the flame of a Beat level (1..3); 80 frames.
class FireEffect : public Move {
 public:
  TASK_POOL_HELPERS(g_FireEffectList)
  FireEffect(float px, float py, int kindValue);
  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;

  std::int32_t frame = 0;
  QuadCorners corners{};
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.8f;
  std::int32_t kind = 0;
};

// The meter of the run (the first of g_BeatList), or null.
Beat* TheBeat();
// Makes the meter of a new run (nothing when the pool has no room).
void MakeBeat();
// The chain count of the meter; 0 while there is none.
int BeatCount();
// A chained hit: count + 1 and the hit flag; the new count (0 without a
// meter).
int RaiseBeat();
// The chain is broken: slide, flag, count, shrinks and hold all 0.
void ClearBeatChain();
// Holds the meter's countdown at `frames` (the boss approach).
void SetBeatCountdown(int frames);

void MakeFireEffect(float x, float y, int kind);

// The multiplier shown for the Beat's chain count and level: 1 without a
// chain, else 10, 100 or 1000 times the count, 1,000,000 at the top level.
std::int64_t ResultMultiplier(int beatCount, int beatLevel);
