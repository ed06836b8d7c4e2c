// The stage-2 boss's butterfly volleys: the engine's emitter pass over
// cells 0 to 6 (cell 8 is the fists'), each shot a butterfly whose picture
// follows a running colour instead of the fan's lane.
#include <new>

#include "boss/second_boss.h"
#include "boss/second_boss_butterfly.h"
#include "core/random.h"
#include "enemy/bullet_emitters.h"
#include "enemy/enemy_bullet_classes.h"

namespace {

constexpr int kColours = 8;
constexpr int kButterflyCellEnd = 8;

int Next(int c) { return c + 1 >= kColours ? 0 : c + 1; }
int Previous(int c) { return c - 1 < 0 ? kColours - 1 : c - 1; }

// The running colour c of one volley and the boss's carried colour.
class Volley : public EmitterColumns {
 public:
  Volley(SecondBoss& boss, int type) : boss_(boss), type_(type), c_(boss.butterflyColour) {}

  void Column(int cell, ColumnPlace place) override {
    int& carried = boss_.butterflyColour;
    switch (place) {
      case ColumnPlace::Centre:
        boss_.SpawnButterflies(cell, c_);
        c_ = carried;
        break;
      case ColumnPlace::FirstSide:
        if (type_ == 2) c_ = Next(c_);
        boss_.SpawnButterflies(cell, c_);
        carried = c_;
        break;
      case ColumnPlace::SecondSide:
        if (type_ == 2) c_ = Previous(c_);
        boss_.SpawnButterflies(cell, c_);
        carried = c_;
        break;
      case ColumnPlace::EvenFan:
        c_ = carried;
        boss_.SpawnButterflies(cell, c_);
        break;
      case ColumnPlace::RowCentre:
        boss_.SpawnButterflies(cell, c_);
        c_ = carried;
        break;
      case ColumnPlace::RowSide:
      case ColumnPlace::Spread:
        boss_.SpawnButterflies(cell, c_);
        break;
      case ColumnPlace::Single:
        boss_.SpawnButterflies(cell, carried);
        break;
    }
  }
  // A spread shot's colour is drawn after its angle.
  void SpreadDrawn(int) override { c_ = static_cast<int>(g_EnemyRandom.Next() & 7u); }
  void BurstStep(int) override {
    if (type_ == 1) boss_.butterflyColour = Next(boss_.butterflyColour);
  }

 private:
  SecondBoss& boss_;
  int type_;
  int c_;
};

}  // namespace

void SecondBoss::FireButterflies(int type) {
  Volley volley(*this, type);
  EmitterOwner owner = Emitters();
  owner.columns = &volley;
  owner.cellEnd = kButterflyCellEnd;
  FireDueEmitters(owner, 1);
}

void SecondBoss::SpawnButterflies(int slot, int colour) {
  Enemy& e = *definition;
  const int a = action;
  const float keptSpeed = e.bulletSpeed[a][slot];
  const float keptAcceleration = e.bulletAcceleration[a][slot];
  const std::int16_t keptLine = e.lineCount[a][slot];
  for (;;) {
    if (g_ButterflyBulletList != nullptr) {
      if (void* place = ButterflyBullet::PoolTake()) {
        BulletSpec cells[2];
        StepsFromCells(e, a, slot, serial, cells);
        ::new (place) ButterflyBullet(e.fireX[a][slot], e.fireY[a][slot], cells, emitterAngle[slot / 2], colour);
      }
    }
    // A line ends early when the emitter runs out.
    if (e.bulletCount[a][slot] != 0) {
      --e.bulletCount[a][slot];
      if (e.bulletCount[a][slot] == 0) break;
    }
    if (e.lineMode[a][slot] == 0 || e.lineCount[a][slot] == 0) break;
    e.bulletSpeed[a][slot] += e.lineSpeedStep[a][slot];
    e.bulletAcceleration[a][slot] += e.lineAccelerationStep[a][slot];
    --e.lineCount[a][slot];
  }
  e.bulletSpeed[a][slot] = keptSpeed;
  e.bulletAcceleration[a][slot] = keptAcceleration;
  e.lineCount[a][slot] = keptLine;
}
