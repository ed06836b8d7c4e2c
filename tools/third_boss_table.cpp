#include <algorithm>

#include "tools/boss_tables.h"
#include "tools/stage_tables.h"

namespace packtool {
namespace {

constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);

// Holding still: a straight path with no speed.
void Stand(Enemy& e, int a) {
  e.moveShape[a] = {kMeander, kNone};
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Angle);
  e.speed[a] = 0.0f;
}

// Cell c of action a: `count` shots a burst apart, each a fan of
// 2 * fans + 1, aimed at the heroine or along `degrees`.
void Shots(Enemy& e, int a, int c, int first, int count, int interval, float speed, int fans, int colour,
           bool aimed, float degrees = 180.0f) {
  e.fireTime[a][c] = first;
  e.bulletCount[a][c] = static_cast<std::int16_t>(count);
  e.burstInterval[a][c] = static_cast<std::int16_t>(interval);
  e.bulletSpeed[a][c] = Speed(speed);
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(aimed ? MoveTarget::Player : MoveTarget::Angle);
  e.bulletTargetX[a][c] = degrees;
  e.fanMode[a][c] = 0;
  e.fanCount[a][c] = static_cast<std::int16_t>(fans);
  e.fanAngle[a][c] = 150.0f;
  e.bulletColour[a][c] = colour;
  e.bulletAttack[a][c] = 60;
}

Enemy Form(int difficulty, int form) {
  Enemy e;
  e.Reset();
  e.kind = 6;
  e.spawnTime = BossSpawnFrame(3);
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = 240.0f;
  e.durability = 1200.0f + 400.0f * static_cast<float>(difficulty) + 200.0f * static_cast<float>(form);
  e.attack = e.rushAttack = 80;
  e.score = 100000u;
  e.gaugeGain = 50.0f;
  const int d = difficulty;
  if (form == 0) {
    // In from the right, slowing to a crawl (a warp sets its path's origin
    // off the field, so it must not be moving by then), then between its
    // warp points: warps in actions 0 and 1, a spread in action 2.
    e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
    e.targetX[0] = 480.0f;
    e.targetY[0] = 240.0f;
    e.speed[0] = Speed(3.0f);
    e.acceleration[0] = Accel(-0.02f);
    e.speedLimit[0] = Speed(0.01f);
    Timed(e, 0, 420.0f, 1);
    Shots(e, 0, 0, 100, 4 + d, 15, 3.0f, 0, 5, true);
    Stand(e, 1);
    Timed(e, 1, 360.0f, 2);
    Shots(e, 1, 0, 30, 3 + d, 24, 3.5f, 1, 3, true);
    Stand(e, 2);
    Timed(e, 2, 300.0f, 1);
    Shots(e, 2, 0, 20, 6 + d, 20, 2.5f, 2 + d / 2, 1, false);
    Shots(e, 2, 2, 30, 4 + d, 20, 3.0f, 0, 4, true);
    return e;
  }
  // Forms 1 and 2: a moment where the last form ended, the summoning (the
  // form starts), a warp, and the anchors with the chain that follows them.
  Stand(e, 0);
  Timed(e, 0, 60.0f, 3);
  Stand(e, 3);
  Timed(e, 3, 150.0f, 1);
  Stand(e, 1);
  Timed(e, 1, 400.0f, 2);
  Shots(e, 1, 0, 60, 3 + d, 12, 3.5f, 1, 5, true);
  Stand(e, 2);
  Timed(e, 2, 320.0f, 3);
  const int fans = 1 + d / 2;
  e.childDelay[2] = 30;
  e.childCount[2] = 99;
  e.childFanMode[2] = 0;
  e.childFanCount[2] = static_cast<std::int16_t>(fans);
  e.childFanAngle[2] = 300.0f;
  // The chain: one link after another along each anchor's lane, fired by
  // the boss a few frames after the anchors.
  Shots(e, 2, 0, 9999, 8 + 2 * d, 3, 6.0f, fans, 0, false);
  e.fanAngle[2][0] = 300.0f;
  e.bulletKind[2][0] = static_cast<std::int8_t>(BulletKind::EBulletTypeE);
  e.bulletMoveTarget[2][0] = static_cast<std::int8_t>(MoveTarget::Point);
  return e;
}

// An anchor: thrown at the heroine from beside the boss.
Enemy AnchorRecord(int difficulty, bool warping) {
  Enemy e;
  e.Reset();
  e.kind = warping ? 8 : 7;
  e.spawnTime = 0;
  e.size = 10.0f;
  e.startX = 40.0f;
  e.durability = 30.0f + 10.0f * static_cast<float>(difficulty);
  e.attack = e.rushAttack = 70;
  e.nearDefence = e.farDefence = e.arsMagnaDefence = 9000;
  e.score = 2000u;
  e.gaugeGain = 2.0f;
  e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[0] = 100.0f;
  e.targetY[0] = 240.0f;
  e.speed[0] = Speed(warping ? 5.0f : 7.0f);
  if (!warping) {
    // It bites in after a moment and stays, firing, until the form ends.
    Timed(e, 0, 50.0f, 2);
    Stand(e, 2);
    Shots(e, 2, 0, 60, 50, 90, 2.5f, 0, 6, true);
  }
  e.inUse = 1;
  return e;
}

}  // namespace

void ThirdBossTail(int difficulty, int k, Enemy& e) {
  if (k >= 3 && k <= 5) e = Form(difficulty, 5 - k);
  if (k == 2) e = AnchorRecord(difficulty, false);
  if (k == 1) e = AnchorRecord(difficulty, true);
  if (k >= 1 && k <= 5) e.inUse = 1;
}

}  // namespace packtool
