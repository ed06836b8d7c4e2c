// The five bullet emitters of an enemy's current action: which are due
// this frame and in which pattern they fire (fans, rows, random spreads,
// bursts that sweep back and forth, lines of rising speed).
#pragma once

#include <cstdint>

class Enemy;

// What the emitters read and write of the firing enemy.
struct EmitterOwner {
  Enemy* record = nullptr;
  int action = 0;
  int frame = 0;           // an emitter fires when its fireTime equals it
  float* emitterAngle = nullptr;  // [5] running angle offsets, degrees
  float* emitterSweep = nullptr;  // [5] reverse-sweep accumulators, tenths
  std::int32_t serial = 0;
  float x = 0.0f;
  float y = 0.0f;
};

// Fires every emitter of the current action that is due this frame. With
// `relative` the cells' fire points are offsets from the enemy's position.
void FireDueEmitters(const EmitterOwner& owner, int relative);
// One shot of cell c (even): one bullet, or a line of them.
void FireEmitterCell(const EmitterOwner& owner, int cell, int lane);
