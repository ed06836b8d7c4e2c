/*
 * Turns the cells of an enemy's current action into bullets. FireDueEmitters walks the even cells
 * and, for one that is due, lays out its pattern by changing the live cell, shooting and putting
 * the values back; then it schedules the next burst. A shot goes to the owner's columns when it
 * has them, otherwise to FireEmitterCell, which builds the bullet steps from the cell as it stands
 * at that moment. BulletSpec::Fire and SpawnBulletRing work from steps already built and never
 * touch a cell.
 */
#include "enemy/bullet_emitters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/globals.h"
#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/boss_calls.h"
#include "world/enemy_record.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_bullet_classes.h"

namespace {

constexpr std::uint8_t kKindButterfly = 5;

// The values of one cell that a shot turns or moves, kept to put back.
struct Aim {
  float emitterAngle;
  float phase[2];
  float fireX;
  float fireY;
  float speed;
};

class Emitter {
 public:
  // Owner and record are held by reference, so a turn or move lands in the live cell at once and
  // stays there until PutBack.
  Emitter(const EmitterOwner& owner, int cell) : o_(owner), e_(*owner.record), a_(owner.action), c_(cell) {}

  Aim Keep() const {
    // The running angle is shared by a pair of cells, hence c_ / 2: cell 4 uses entry 2.
    return {o_.emitterAngle[c_ / 2], {e_.bulletPhaseAngle[a_][c_][0], e_.bulletPhaseAngle[a_][c_][1]},
            e_.fireX[a_][c_], e_.fireY[a_][c_], e_.bulletSpeed[a_][c_]};
  }
  void PutBack(const Aim& aim) {
    o_.emitterAngle[c_ / 2] = aim.emitterAngle;
    e_.bulletPhaseAngle[a_][c_][0] = aim.phase[0];
    e_.bulletPhaseAngle[a_][c_][1] = aim.phase[1];
    e_.fireX[a_][c_] = aim.fireX;
    e_.fireY[a_][c_] = aim.fireY;
    e_.bulletSpeed[a_][c_] = aim.speed;
  }
  // Turns the shot by d degrees: a meander phase turns the emitter's
  // running angle, a curve phase its own start angle. Returns the phases
  // that turned.
  int Turn(float d) {
    // Both phases are looked at. Two meander phases add d twice to the one running angle, and the
    // count returned is then 2.
    int turned = 0;
    for (int j = 0; j < 2; ++j) {
      const auto shape = e_.bulletMoveShape[a_][c_][j];
      if (shape == static_cast<std::int8_t>(MoveShape::Meander)) {
        float& angle = o_.emitterAngle[c_ / 2];
        angle += d;
        // A single correction is enough while d stays within a full turn: 350 + 15 gives 5, and 0
        // - 15 gives 345.
        if (angle >= 360.0f) angle -= 360.0f;
        else if (angle < 0.0f) angle += 360.0f;
        ++turned;
      } else if (shape == static_cast<std::int8_t>(MoveShape::Curve)) {
        float& angle = e_.bulletPhaseAngle[a_][c_][j];
        // Phase angles are in tenths of a degree, so a turn of 15 adds 150 and the wrap is at
        // 3600.
        angle += d * 10.0f;
        if (angle >= 3600.0f) angle -= 3600.0f;
        else if (angle < 0.0f) angle += 3600.0f;
        ++turned;
      }
    }
    return turned;
  }
  void Shoot(int lane, ColumnPlace place) {
    // The columns get no lane, and bulletCount is not counted down on this path as it is in
    // FireEmitterCell.
    if (o_.columns != nullptr) {
      o_.columns->Column(c_, place);
    } else {
      FireEmitterCell(o_, c_, lane);
    }
  }
  // Moves the fire point sideways across the firing direction.
  void Sideways(float d) {
    // The firing direction is the running angle plus the cell's target angle, in tenths for the
    // tables. The step (sin, -cos) is at right angles to it: at 90 degrees a d of 20 moves x by 20
    // and leaves y.
    float theta = (o_.emitterAngle[c_ / 2] + e_.bulletTargetX[a_][c_]) * 10.0f;
    theta = WrapTenths(theta);
    const auto index = static_cast<long long>(theta);
    e_.fireX[a_][c_] += d * TableSin(index);
    e_.fireY[a_][c_] -= d * TableCos(index);
  }
  // One random spread shot: its turn and, with `speedUp`, its speed.
  void SpreadShot(bool speedUp) {
    const Aim kept = Keep();
    const float spread = e_.fanAngle[a_][c_];
    // The range is in tenths: a spread of 30 gives 300, so the turn lies between 0.0 and 29.9
    // degrees either way.
    const auto range = static_cast<std::uint32_t>(std::abs(static_cast<int>(spread * 10.0f)));
    // Both draws are taken before the range is tested, so a zero spread uses up as many random
    // numbers as any other. The order of the draws decides the pattern for a given seed.
    const std::uint32_t magnitude = g_EnemyRandom.Next();
    const std::uint32_t sign = g_EnemyRandom.Next();
    float turn = range == 0 ? 0.0f : static_cast<float>(magnitude % range) / 10.0f;
    if (sign & 1u) turn = -turn;
    Turn(turn);
    if (o_.columns != nullptr) o_.columns->SpreadDrawn(c_);
    if (speedUp) {
      const float speed = e_.bulletSpeed[a_][c_];
      // In hundredths, up to two and a half times the speed: a speed of 2 gives a range of 500, an
      // extra of 0 to 4.99 and a final speed of 4 to 8.99.
      const auto extraRange = static_cast<std::uint32_t>(static_cast<int>(std::fabs(speed) * 250.0f));
      const std::uint32_t draw = g_EnemyRandom.Next();
      float extra = extraRange == 0 ? 0.0f : static_cast<float>(draw % extraRange) / 100.0f;
      if (speed < 0.0f) extra = -extra;
      e_.bulletSpeed[a_][c_] = 2.0f * speed + extra;
    }
    Shoot(0, ColumnPlace::Spread);
    PutBack(kept);
  }

  Enemy& Record() { return e_; }

 private:
  const EmitterOwner& o_;
  Enemy& e_;
  int a_;
  int c_;
};

}  // namespace

void FireDueEmitters(const EmitterOwner& owner, int relative) {
  Enemy& e = *owner.record;
  const int a = owner.action;
  int lane = 0;
  for (int c = 0; c < std::min(owner.cellEnd, kEnemyCells); c += 2) {
    const int k = c / 2;
    // The frame has to match exactly; an emitter whose time has gone by does not catch up later.
    if (e.fireTime[a][c] != owner.frame || e.bulletCount[a][c] <= 0) continue;
    const float keptX = e.fireX[a][c];
    const float keptY = e.fireY[a][c];
    if (relative) {
      e.fireX[a][c] += owner.x;
      e.fireY[a][c] += owner.y;
    }
    Emitter emitter(owner, c);
    const int n = e.fanCount[a][c];
    const float d = e.fanAngle[a][c];
    switch (e.fanMode[a][c]) {
      case 0: {
        emitter.Shoot(lane++, ColumnPlace::Centre);
        const Aim kept = emitter.Keep();
        // The turns add up, so the values are kept once and put back after each side. With n = 2
        // and d = 15 the offsets are 0, 15, 30, then 345, 330, on lanes 0, 1, 2, -1, -2.
        for (int i = 0; i < n; ++i) {
          emitter.Turn(d);
          emitter.Shoot(lane++, ColumnPlace::FirstSide);
        }
        emitter.PutBack(kept);
        lane = -1;
        for (int i = 0; i < n; ++i) {
          emitter.Turn(-d);
          emitter.Shoot(lane--, ColumnPlace::SecondSide);
        }
        emitter.PutBack(kept);
        break;
      }
      case 1: {
        const Aim kept = emitter.Keep();
        for (float side : {d, -d}) {
          for (int i = 0; i < n; ++i) {
            // The first turn is half a step, which leaves no centre shot: d = 15 and n = 2 give
            // 7.5, 22.5, then 352.5, 337.5.
            emitter.Turn(i == 0 ? side / 2.0f : side);
            emitter.Shoot(0, ColumnPlace::EvenFan);
          }
          emitter.PutBack(kept);
        }
        break;
      }
      case 2: {
        emitter.Shoot(0, ColumnPlace::RowCentre);
        const Aim kept = emitter.Keep();
        for (float side : {d, -d}) {
          for (int i = 0; i < n; ++i) {
            emitter.Sideways(side);
            emitter.Shoot(0, ColumnPlace::RowSide);
          }
          emitter.PutBack(kept);
        }
        break;
      }
      case 3:
      case 4:
        // Each spread shot puts the cell back itself, so its turn starts from the same direction
        // as the one before.
        for (int i = 0; i < n; ++i) emitter.SpreadShot(e.fanMode[a][c] == 3);
        break;
      case 5:
        emitter.Shoot(0, ColumnPlace::Single);
        break;
      default:
        break;
    }
    // Once the bullets are used up, fireTime stays where it is and the emitter falls silent.
    if (e.burstInterval[a][c] != 0 && e.bulletCount[a][c] > 0) {
      e.fireTime[a][c] += e.burstInterval[a][c];
      // Unlike the pattern's turns this one is not put back; it carries over to the next burst.
      const int turned = emitter.Turn(e.burstAngle[a][c]);
      if (owner.burstSpeedUp && c != 0) {
        for (int j = 0; j < 2; ++j) {
          if (e.bulletMoveShape[a][c][j] != static_cast<std::int8_t>(MoveShape::Meander)) continue;
          e.bulletSpeed[a][c] += e.bulletSpeed[a][c] / 15.0f;
        }
      }
      // The sweep is kept in tenths: one turned phase and a burst angle of 5 add 50 a burst, so a
      // reverseAngle of 300 is reached after six.
      if (e.reverseAngle[a][c] != 0.0f) owner.emitterSweep[k] += static_cast<float>(turned) * e.burstAngle[a][c] * 10.0f;
      if (owner.columns != nullptr) owner.columns->BurstStep(c);
    }
    if (relative) {
      e.fireX[a][c] = keptX;
      e.fireY[a][c] = keptY;
    }
    if (e.reverseAngle[a][c] != 0.0f && std::fabs(owner.emitterSweep[k]) >= e.reverseAngle[a][c]) {
      e.burstAngle[a][c] = -e.burstAngle[a][c];
      owner.emitterSweep[k] = 0.0f;
    }
  }
}

void FireEmitterCell(const EmitterOwner& owner, int c, int lane) {
  Enemy& e = *owner.record;
  const int a = owner.action;
  // A line raises the speed in the cell itself, because the steps are rebuilt from it for every
  // bullet. The kept values undo that at the end.
  const float keptSpeed = e.bulletSpeed[a][c];
  const float keptAcceleration = e.bulletAcceleration[a][c];
  const std::int16_t keptLine = e.lineCount[a][c];
  for (;;) {
    BulletSpec cells[2];
    StepsFromCells(e, a, c, owner.serial, cells);
    const EmitterBulletMaker make = owner.makeBullet != nullptr ? owner.makeBullet : MakeEmitterBullet;
    make(e.bulletKind[a][c], e.fireX[a][c], e.fireY[a][c], cells, owner.emitterAngle[c / 2], lane);
    if (e.bulletCount[a][c] >= 1) e.bulletCount[a][c] = static_cast<std::int16_t>(e.bulletCount[a][c] - 1);
    // lineCount counts the bullets after the first, so 3 makes a line of four.
    if (e.lineMode[a][c] == 0 || e.lineCount[a][c] == 0) break;
    e.bulletSpeed[a][c] += e.lineSpeedStep[a][c];
    e.bulletAcceleration[a][c] += e.lineAccelerationStep[a][c];
    e.lineCount[a][c] = static_cast<std::int16_t>(e.lineCount[a][c] - 1);
  }
  e.bulletSpeed[a][c] = keptSpeed;
  e.bulletAcceleration[a][c] = keptAcceleration;
  e.lineCount[a][c] = keptLine;
}

void BulletSpec::Fire(BulletSpec* steps, int index) {
  const int kind = steps[index].kind;
  switch (kind) {
    case 0:
      if (steps[0].kind == kKindButterfly) SpawnBulletRing(steps, index);
      else MakeStepBullet(0, index, steps);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      MakeStepBullet(kind, index, steps);
      break;
    case kKindButterfly:
      // A butterfly is made from step 0 alone; at a later step this kind does nothing.
      if (index == 0) FireButterflyFromStep(steps, index);
      break;
    case kKindRocketPunch:
      FireRocketPunchFromStep(steps, index);
      break;
    default:
      break;
  }
}

void SpawnBulletRing(BulletSpec* steps, int index) {
  // The clamp never picks entry 0, which keeps the division below from a zero count.
  static constexpr int kRingCount[5] = {0, 8, 18, 24, 36};
  const int n = kRingCount[std::clamp(g_Difficulty, 1, 4)];
  const float turn = 360.0f / static_cast<float>(n);
  // The turn comes after each bullet, so the first keeps the step's own direction. It works in the
  // caller's steps: 8 bullets turn by 45 degrees each.
  BulletSpec& next = steps[1];
  for (int i = 0; i < n; ++i) {
    MakeStepBullet(steps[index].kind, index, steps);
    for (int j = 0; j < 2; ++j) {
      if (next.moveShape[j] == kShapeMeander) {
        next.targetX += turn;
        if (next.targetX >= 360.0f) next.targetX -= 360.0f;
      } else if (next.moveShape[j] == kShapeCurve) {
        next.phaseAngle[j] += turn * 10.0f;
        if (next.phaseAngle[j] >= 3600.0f) next.phaseAngle[j] -= 3600.0f;
      }
    }
  }
}
