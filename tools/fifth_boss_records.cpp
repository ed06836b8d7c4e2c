#include "tools/fifth_boss_records.h"

#include <cstdint>

#include "tools/stage_tables.h"

namespace packtool {
namespace {

constexpr auto kCurve = static_cast<std::int8_t>(MoveShape::Curve);
constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);

void Reached(Enemy& e, int a, int next) {
  e.actionEnabled[a] = 1;
  e.changeCondition[a] = static_cast<std::int8_t>(ActionChange::TargetReached);
  e.nextAction[a] = static_cast<std::int8_t>(next);
}

// A straight run to a point (the boss's logic may move the point).
void RunTo(Enemy& e, int a, float x, float y, float pixelsPerFrame) {
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[a] = x;
  e.targetY[a] = y;
  e.moveShape[a] = {kMeander, kNone};
  e.speed[a] = Speed(pixelsPerFrame);
}

// Standing still: a path with no speed.
void Stand(Enemy& e, int a) {
  e.moveShape[a] = {kMeander, kNone};
  e.speed[a] = 0.0f;
}

// Shots from cell c: `count` bursts `interval` frames apart, each a fan of
// 2 n + 1 bullets `spread` degrees apart, at the heroine or at an angle.
void Shots(Enemy& e, int a, int c, int first, int count, int interval, int n, float spread, float speed,
           bool aimed, float angle, int colour, int difficulty) {
  e.fireTime[a][c] = first;
  e.bulletCount[a][c] = static_cast<std::int16_t>(count);
  e.burstInterval[a][c] = static_cast<std::int16_t>(interval);
  e.fanCount[a][c] = static_cast<std::int16_t>(n);
  e.fanAngle[a][c] = spread * 10.0f;
  e.bulletSpeed[a][c] = Speed(speed);
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(aimed ? MoveTarget::Player : MoveTarget::Angle);
  e.bulletTargetX[a][c] = angle;
  e.bulletColour[a][c] = colour;
  e.bulletAttack[a][c] = static_cast<std::int16_t>(55 + 5 * difficulty);
}

// Beams from cells 8 and 9: `beams` a side, the first at `first`, one every
// `interval` frames; a beam charges for 60 frames and fires for 40.
void Beams(Enemy& e, int a, int beams, int first, int interval, int difficulty) {
  for (int c : {8, 9}) {
    e.fireTime[a][c] = first;
    e.splitTime[a][c] = static_cast<std::int16_t>(interval);
    e.warpCount[a][c] = static_cast<std::int8_t>(beams);
    e.bulletCount[a][c] = 1;
    e.bulletAttack[a][c] = static_cast<std::int16_t>(60 + 10 * difficulty);
    e.bulletRoam[a][c] = 40;           // frames of fire
    e.bulletSpeed[a][c] = Speed(0.6f);  // charge: 60 frames
    e.bulletAcceleration[a][c] = Accel(0.4f);  // half width 12.8
    e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(MoveTarget::Angle);
  }
}

Enemy Common(int difficulty, int form) {
  Enemy e;
  e.Reset();
  e.size = 10.0f;
  e.startX = 320.0f;
  e.startY = -80.0f;
  e.durability = 1500.0f + 500.0f * static_cast<float>(difficulty) + 300.0f * static_cast<float>(form);
  e.nearDefence = e.farDefence = e.rushNearDefence = e.rushFarDefence = e.arsMagnaDefence = 10;
  e.score = 100000u;
  e.gaugeGain = 50.0f;
  e.colour = 0;  // white
  for (int a = 0; a < kEnemyActions; ++a) Stand(e, a);
  e.inUse = 1;
  return e;
}

// Form 0: in from the top to the right post, fire, then bits and slanted
// streams from the post, then across to the other side, round again.
Enemy Form0(int difficulty) {
  Enemy e = Common(difficulty, 0);
  e.spawnTime = kFifthBossEntryFrame;
  RunTo(e, 0, 600.0f, 200.0f, 3.0f);
  Reached(e, 0, 1);
  Timed(e, 1, 150.0f, 3);
  Shots(e, 1, 0, 30, 3 + difficulty, 30, 1 + difficulty / 2, 12.0f, 2.6f, true, 0.0f, 1, difficulty);
  Timed(e, 3, 420.0f, 2);
  // Slanted streams from the side post: the angles are for the right post;
  // from the left one the boss turns them round.
  Shots(e, 3, 0, 40, 8, 40, 0, 0.0f, 2.4f, false, 165.0f, 5, difficulty);
  Shots(e, 3, 2, 60, 8, 40, 1, 8.0f, 2.0f, false, 195.0f, 4, difficulty);
  e.bulletTargetX[3][1] = 150.0f;
  e.bulletTargetX[3][3] = 210.0f;
  e.bulletKind[3][2] = static_cast<std::int8_t>(BulletKind::EBulletTypeB);
  e.childDelay[3] = 100;
  e.childRecord[3] = static_cast<std::int8_t>(kFifthBossBitRecord);
  e.childFanMode[3] = 0;  // two bits a volley
  RunTo(e, 2, 40.0f, 200.0f, 4.0f);
  Reached(e, 2, 1);
  return e;
}

// Form 1: to the middle, fire and cloak, reappear somewhere, fire, then a
// dash to a corner that sets the next streams.
Enemy Form1(int difficulty) {
  Enemy e = Common(difficulty, 1);
  RunTo(e, 0, 320.0f, 120.0f, 3.0f);
  Reached(e, 0, 1);
  Timed(e, 1, 300.0f, 2);
  // Streams across the field; each dash to a corner turns them.
  for (int c : {0, 2, 4, 6}) {
    Shots(e, 1, c, 30 + 6 * c, 6 + difficulty, 25, difficulty / 2, 10.0f, 2.4f, false, c < 4 ? 90.0f : 180.0f,
          1 + c / 2, difficulty);
  }
  e.fireY[1][4] = -40.0f;
  e.fireY[1][6] = -40.0f;
  RunTo(e, 2, 320.0f, 240.0f, 3.0f);
  Reached(e, 2, 3);
  Timed(e, 3, 200.0f, 4);
  Shots(e, 3, 0, 20, 4 + difficulty, 30, 2 + difficulty / 2, 15.0f, 2.2f, true, 0.0f, 2, difficulty);
  RunTo(e, 4, 600.0f, 420.0f, 6.0f);
  Reached(e, 4, 1);
  Timed(e, 6, 120.0f, 4);
  return e;
}

// Form 2: to a side post, marks and missiles, a half loop across the field
// while cloaked, marks and missiles again.
Enemy Form2(int difficulty) {
  Enemy e = Common(difficulty, 2);
  RunTo(e, 0, 60.0f, 240.0f, 4.0f);
  Reached(e, 0, 1);
  for (int a : {1, 3}) {
    Timed(e, a, 300.0f, 2);
    e.fireTime[a][8] = 90;
    e.bulletCount[a][8] = static_cast<std::int16_t>(a == 1 ? 6 + difficulty : 4 + 2 * difficulty);
    e.fanCount[a][8] = 2;
    e.burstInterval[a][8] = 40;
    e.bulletAttack[a][8] = static_cast<std::int16_t>(70 + 10 * difficulty);
    e.bulletSpeed[a][8] = Speed(3.0f);
    e.bulletAcceleration[a][8] = Accel(0.05f);
    Shots(e, a, 0, 50, 3, 60, 2, 15.0f, 2.0f, true, 0.0f, 3, difficulty);
  }
  // The half loop: the boss sets the start angle and the turn; half a turn
  // at 20 tenths of a degree a frame, then it stands.
  Timed(e, 2, 200.0f, 3);
  e.moveShape[2] = {kCurve, kCurve};
  e.speed[2] = Speed(20.0f);
  e.longRadius[2][1] = 260.0f;
  e.shortRadius[2][1] = 150.0f;
  Shots(e, 2, 0, 30, 4, 30, 3, 12.0f, 1.8f, true, 0.0f, 6, difficulty);
  RunTo(e, 4, 60.0f, 240.0f, 5.0f);
  Reached(e, 4, 1);
  Timed(e, 6, 100.0f, 4);
  return e;
}

// Form 3: over the grid, beams from the edges in four patterns; the
// counter action sweeps the edges.
Enemy Form3(int difficulty) {
  Enemy e = Common(difficulty, 3);
  Timed(e, 0, 150.0f, 1);
  const int beams = 3 + difficulty / 2;
  for (int a = 1; a <= 4; ++a) {
    Timed(e, a, 330.0f, 1);
    RunTo(e, a, 320.0f, 240.0f, 0.0f);
    Beams(e, a, beams, 30, 18, difficulty);
    Shots(e, a, 0, 60, 2 + difficulty, 60, 2, 10.0f, 2.0f, true, 0.0f, 5, difficulty);
  }
  Timed(e, 6, 400.0f, 1);
  Beams(e, 6, beams, 30, 12, difficulty);
  return e;
}

}  // namespace

Enemy FifthBossForm(int difficulty, int form) {
  switch (form) {
    case 0: return Form0(difficulty);
    case 1: return Form1(difficulty);
    case 2: return Form2(difficulty);
    default: return Form3(difficulty);
  }
}

Enemy FifthBossBit(int difficulty) {
  Enemy e;
  e.Reset();
  e.spawnTime = 0;
  e.size = 5.0f;
  e.durability = 4.0f + static_cast<float>(difficulty);
  e.score = 500u;
  e.gaugeGain = 2.0f;
  e.colour = 0;
  // The curve's step of t: 0.01 a frame, 0.02 from halfway.
  e.acceleration[0] = Accel(0.1f);
  e.speed[0] = Speed(2.0f);
  Shots(e, 0, 0, 40, difficulty, 30, 0, 0.0f, 2.5f, true, 0.0f, 4, difficulty);
  e.inUse = 1;
  return e;
}

}  // namespace packtool
