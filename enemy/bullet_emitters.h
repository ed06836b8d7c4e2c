// The five bullet emitters of an enemy's current action: which are due
// this frame and in which pattern they fire (fans, rows, random spreads,
// bursts that sweep back and forth, lines of rising speed).
#pragma once

#include <cstdint>

class Enemy;
struct BulletSpec;

// Makes the bullet of one shot (MakeEmitterBullet's signature).
using EmitterBulletMaker = void (*)(int kind, float px, float py, const BulletSpec (&cells)[2], float emitterAngle,
                                    int lane);

// Where a shot stands in its emitter's pattern.
enum class ColumnPlace {
  Centre,      // fan 0: the centre shot
  FirstSide,   // fan 0: the shots turned one way
  SecondSide,  // fan 0: the shots turned the other way
  EvenFan,     // fan 1
  RowCentre,   // fan 2: the first shot
  RowSide,     // fan 2: the shots moved sideways
  Spread,      // fans 3 and 4
  Single,      // fan 5
};

// A class that makes its own shots in place of the engine's bullets (the
// stage-2 boss's butterflies): every shot of a pattern comes here, with the
// pattern's turns and moves already applied to the cell.
class EmitterColumns {
 public:
  virtual ~EmitterColumns() = default;
  virtual void Column(int cell, ColumnPlace place) = 0;
  // A spread shot's angle draws are taken; its shot follows.
  virtual void SpreadDrawn(int cell) { (void)cell; }
  // The emitter's next shot has been scheduled (its burst step).
  virtual void BurstStep(int cell) { (void)cell; }
};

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
  EmitterColumns* columns = nullptr;  // null: the engine's own bullets
  int cellEnd = 10;                   // the emitters of cells below it fire
  // A class with its own bullets: its maker in place of the enemy bullet
  // classes', and bursts that speed up by a fifteenth at every turn of a
  // meander phase (not cell 0).
  EmitterBulletMaker makeBullet = nullptr;
  bool burstSpeedUp = false;
};

// Fires every emitter of the current action that is due this frame. With
// `relative` the cells' fire points are offsets from the enemy's position.
void FireDueEmitters(const EmitterOwner& owner, int relative);
// One shot of cell c (even): one bullet, or a line of them.
void FireEmitterCell(const EmitterOwner& owner, int cell, int lane);
