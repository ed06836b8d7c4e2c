// The heroine's drawing (PlayerTask::Draw and the muzzle spark of a volley;
// player_task.h declares them).
#pragma once

#include <cstdint>

// The muzzle spark's angle in degrees from its draw: 120 to 239 facing
// right, 300 to 359 and on through 0 to 59 facing left.
int MuzzleSparkAngle(std::uint32_t draw, int facing);
