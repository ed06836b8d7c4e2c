#include "tools/boss_tables.h"
#include "tools/stage_tables.h"

namespace packtool {
namespace {

constexpr float Speed(float pixelsPerFrame) { return pixelsPerFrame * 100.0f; }
constexpr float Accel(float pixelsPerFrame2) { return pixelsPerFrame2 * 1000.0f; }
constexpr auto kCurve = static_cast<std::int8_t>(MoveShape::Curve);
constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);
constexpr float kForever = 99999.0f;

void Timed(Enemy& e, int a, float frames, int next) {
  e.actionEnabled[a] = 1;
  e.actionEnabled[next] = 1;
  e.changeCondition[a] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[a] = frames;
  e.nextAction[a] = static_cast<std::int8_t>(next);
}

void Stand(Enemy& e, int a) {
  e.moveShape[a] = {kMeander, kNone};
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.speed[a] = 0.0f;
}

// Towards (x, y), slowing from `speed` to a crawl over `frames` frames.
void GoTo(Enemy& e, int a, float x, float y, float speed, float frames) {
  e.moveShape[a] = {kMeander, kNone};
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[a] = x;
  e.targetY[a] = y;
  e.speed[a] = Speed(speed);
  e.acceleration[a] = Accel(-speed / frames);
  e.speedLimit[a] = Speed(0.01f);
}

// Cell c of action a: `count` shots a burst apart, fans of 2 * fans + 1.
void Shots(Enemy& e, int a, int c, int first, int count, int interval, float speed, int fans, int colour,
           MoveTarget aim, float degrees = 180.0f) {
  e.fireTime[a][c] = first;
  e.bulletCount[a][c] = static_cast<std::int16_t>(count);
  e.burstInterval[a][c] = static_cast<std::int16_t>(interval);
  e.bulletSpeed[a][c] = Speed(speed);
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(aim);
  e.bulletTargetX[a][c] = degrees;
  e.fanMode[a][c] = 0;
  e.fanCount[a][c] = static_cast<std::int16_t>(fans);
  e.fanAngle[a][c] = 200.0f;
  e.bulletColour[a][c] = colour;
  e.bulletAttack[a][c] = 60;
}

// A volley that creeps (its second phase carries no speed correction)
// until the body refills its emitter, when the correction comes.
void CreepingVolley(Enemy& e, int a, int d, float surge) {
  Shots(e, a, 0, 20, 3 + d, 6, 1.0f, 3, 0, MoveTarget::Player);
  e.bulletMoveShape[a][0] = {kNone, kMeander};
  e.bulletShortRadius[a][0][1] = 0.01f;
  e.bulletPhaseAngle[a][0][1] = Speed(surge);
}

Enemy Body(int difficulty, int form, bool main) {
  Enemy e;
  e.Reset();
  e.kind = main ? 8 : 9;
  e.spawnTime = BossSpawnFrame(4);
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = main ? 160.0f : 320.0f;
  e.durability = (main ? 1400.0f : 700.0f) + 300.0f * static_cast<float>(difficulty) + 200.0f * static_cast<float>(form);
  e.attack = e.rushAttack = 80;
  e.score = main ? 100000u : 30000u;
  e.gaugeGain = 30.0f;
  const int d = difficulty;
  const float postX = main ? 470.0f : 560.0f;
  const float postY = main ? 160.0f : 320.0f;
  if (form == 0) {
    GoTo(e, 0, postX, postY, 5.0f, 90.0f);
    Timed(e, 0, 90.0f, 1);
    Stand(e, 1);
    Shots(e, 1, 0, 20, 4 + d, 15, 3.0f, 1, main ? 5 : 6, MoveTarget::Player);
    if (main) {
      Timed(e, 1, 240.0f, 2);
      Stand(e, 2);
      Shots(e, 2, 0, 10, 6 + d, 20, 2.5f, 3, 3, MoveTarget::Angle);
      Timed(e, 2, 240.0f, 3);
      Stand(e, 3);
      Shots(e, 3, 0, 30, 4 + d, 12, 3.5f, 2, 4, MoveTarget::Player);
      Timed(e, 3, 240.0f, 1);
    } else {
      Timed(e, 1, 200.0f, 2);
      // Dashes at the heroine, starting again from every edge it meets.
      e.moveShape[2] = {kMeander, kNone};
      e.moveTarget[2] = static_cast<std::int8_t>(MoveTarget::Player);
      e.speed[2] = Speed(2.0f);
      e.acceleration[2] = Accel(0.05f);
      e.roam[2] = 60;
      Shots(e, 2, 0, 15, 20, 15, 2.5f, 0, 6, MoveTarget::Player);
      Timed(e, 2, 420.0f, 1);
    }
    return e;
  }
  Stand(e, 0);
  Timed(e, 0, 60.0f, 1);
  if (form == 1) {
    if (main) {
      // Spirals: the fire point runs round a growing ellipse.
      e.vortex[1][0] = 20.0f;  // the swirl, a hundredth of it a frame
      for (int a : {1, 2}) {
        Stand(e, a);
        Shots(e, a, 0, 10, 60, 4, 2.5f, 0, 0, MoveTarget::Angle, a == 1 ? 180.0f : 0.0f);
        e.bulletSpeedLimit[a][0] = Speed(40.0f);  // the ellipse's turn, tenths a frame
        Timed(e, a, 240.0f, a + 1);
      }
      Stand(e, 3);
      Timed(e, 3, kForever, 4);
      Stand(e, 4);
      Shots(e, 4, 0, 10, 6 + d, 12, 2.0f, 2, 2, MoveTarget::Player);
      Timed(e, 4, 160.0f, 1);
    } else {
      Stand(e, 1);
      Shots(e, 1, 0, 30, 10, 20, 3.0f, 1, 6, MoveTarget::Player);
      Timed(e, 1, kForever, 2);
      // Circles out from where it stands (the main body sets the turn).
      e.moveShape[2] = {kCurve, kNone};
      e.moveTarget[2] = static_cast<std::int8_t>(MoveTarget::Angle);
      e.speed[2] = 2000.0f;
      Shots(e, 2, 0, 20, 8 + d, 20, 2.5f, 1, 6, MoveTarget::Angle, 180.0f);
      Timed(e, 2, 240.0f, 4);
      Stand(e, 4);
      Timed(e, 4, 100.0f, 1);
    }
    return e;
  }
  if (form == 2) {
    Stand(e, 1);
    CreepingVolley(e, 1, d, 3.0f);
    Timed(e, 1, 300.0f, 2);
    GoTo(e, 2, postX, 240.0f, 3.0f, 60.0f);
    Shots(e, 2, 0, 20, 3 + d, 15, 3.0f, 1, main ? 4 : 6, MoveTarget::Player);
    Timed(e, 2, 150.0f, 3);
    Stand(e, 3);
    CreepingVolley(e, 3, d, 2.0f);
    e.bulletKind[3][0] = static_cast<std::int8_t>(BulletKind::EBulletTypeB);
    Timed(e, 3, 400.0f, 0);
    return e;
  }
  // Form 3, the main body alone: clones, a frozen ring of white bullets,
  // spun about the centre, then pushed off the field.
  Stand(e, 1);
  Shots(e, 1, 0, 20, 3 + d, 20, 3.0f, 2, 5, MoveTarget::Player);
  e.childDelay[1] = 60;
  Timed(e, 1, 200.0f, 2);
  GoTo(e, 2, 320.0f, 240.0f, 3.0f, 80.0f);
  Shots(e, 2, 0, 30, 24, 5, 3.0f, 0, 0, MoveTarget::Angle, 0.0f);
  e.burstAngle[2][0] = 150.0f;
  e.bulletAcceleration[2][0] = Accel(15.0f);  // the swirl's turn
  Timed(e, 2, 200.0f, 3);
  Stand(e, 3);
  Timed(e, 3, 240.0f, 4);
  Stand(e, 4);
  Timed(e, 4, kForever, 1);
  return e;
}

// A clone: out along its first leg, on along the second, then fading.
Enemy Clone(int difficulty) {
  Enemy e;
  e.Reset();
  e.kind = 9;
  e.size = 10.0f;
  e.durability = 40.0f;
  e.attack = e.rushAttack = 70;
  e.score = 5000u;
  e.speed[0] = Speed(3.0f);
  e.moveShape[0] = {kMeander, kNone};
  Timed(e, 0, 60.0f, 1);
  e.speed[1] = Speed(1.5f);
  e.moveShape[1] = {kMeander, kNone};
  Shots(e, 1, 0, 20, 2 + difficulty, 25, 3.0f, 0, 6, MoveTarget::Player);
  Timed(e, 1, 120.0f, 2);
  Stand(e, 2);
  Shots(e, 2, 0, 5, 1, 10, 2.0f, 2, 6, MoveTarget::Player);
  Timed(e, 2, kForever, 1);
  e.inUse = 1;
  return e;
}

}  // namespace

void FourthBossTail(int difficulty, int k, Enemy& e) {
  if (k >= 9 && k <= 15) {
    // Main body form f at 15 - 2f, second body at 14 - 2f.
    const bool main = k % 2 == 1;
    e = Body(difficulty, main ? (15 - k) / 2 : (14 - k) / 2, main);
    e.inUse = 1;
  }
  if (k == 8) e = Clone(difficulty);
}

}  // namespace packtool
