#include "tools/stage_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/boss_tables.h"
#include "world/edit_units.h"
#include "world/enemy_record_io.h"
#include "tools/fifth_boss_records.h"

namespace packtool {
namespace {

constexpr int kFirstWave = 300;
constexpr int kWaveSpacing = 300;
constexpr int kMidBossFrame = 4368;     // stage 6, made by the spawner at this frame
constexpr int kMirrorFrame = 7200;      // stage 4, before the mirror burst at 8900

// Kinds of the walked records by stage: plain enemy classes only (stage 5's
// kinds 4 and 5 are the centipede and the partition switches).
int WaveKind(int stage, int wave) {
  const int plain = wave % 4;
  if (stage != 5 && wave % 5 == 4) return 4;
  return plain;
}

// The editor's units, in which the records are authored.
constexpr float Distance(float pixels) { return pixels * 10.0f; }
// A curve's start angle in tenths of a degree, stored as hundredths.
constexpr float CurveStart(float tenths) { return tenths * 10.0f; }

constexpr auto kCurve = static_cast<std::int8_t>(MoveShape::Curve);
constexpr auto kMeander = static_cast<std::int8_t>(MoveShape::Meander);
constexpr auto kNone = static_cast<std::int8_t>(MoveShape::None);
constexpr auto kZigzag = static_cast<std::int8_t>(MoveShape::Zigzag);

void Target(Enemy& e, int a, MoveTarget target, float x = 0.0f, float y = 0.0f) {
  e.moveTarget[a] = static_cast<std::int8_t>(target);
  e.targetX[a] = x;
  e.targetY[a] = y;
}

void Change(Enemy& e, int a, ActionChange condition, float value, int next) {
  e.changeCondition[a] = static_cast<std::int8_t>(condition);
  e.changeValue[a] = value;
  e.nextAction[a] = static_cast<std::int8_t>(next);
  e.actionEnabled[next] = 1;
}

// A straight run that speeds up to a limit and so leaves the field.
void Flee(Enemy& e, int a, float degrees) {
  Target(e, a, MoveTarget::Angle, degrees);
  e.moveShape[a] = {kMeander, kNone};
  e.speed[a] = Speed(0.5f);
  e.acceleration[a] = Accel(0.12f);
  e.speedLimit[a] = Speed(5.0f);
}

// One aimed emitter from cell 0 of an action: a few shots a burst apart.
void AimedShots(Enemy& e, int a, int difficulty, int first, int shots, int interval, int colour) {
  e.fireTime[a][0] = first;
  e.bulletCount[a][0] = static_cast<std::int16_t>(shots);
  e.burstInterval[a][0] = static_cast<std::int16_t>(interval);
  e.bulletSpeed[a][0] = 220.0f + 30.0f * static_cast<float>(difficulty);
  e.bulletMoveTarget[a][0] = static_cast<std::int8_t>(MoveTarget::Player);
  e.bulletColour[a][0] = colour;
  // Against her defence (32 to 50): on the easiest level a bullet costs the
  // least defended heroine 13 of her 100 life and the best defended none;
  // each level costs every heroine 9 more.
  e.bulletAttack[a][0] = static_cast<std::int16_t>(36 + 9 * difficulty);
}

// The ways a wave flies, so that every shape of path, every way of aiming,
// every restart of a path and every change of action shows in play.
enum Pattern {
  kWaveThenFlee,    // a wave across the heading; a hit to half its life sends it off
  kLoops,           // drifting left while looping (a curve on the second phase)
  kSwoop,           // a half ellipse from the edge (a curve on the first phase)
  kZigzagHoming,    // zigzags in, follows the heroine, then leaves
  kPostAndBurst,    // flies to a post, fires until its emitters run dry, leaves
  kStopNearby,      // heads for the heroine and halts when she comes close
  kRoaming,         // enters, then bobs up and down, turning back by the clock
  kCharger,         // rushes at the heroine; a cross-range hit throws it back
  kPatternCount,
};

void ApplyPattern(Enemy& e, int pattern, int stage, int difficulty, int member) {
  const bool odd = member % 2 != 0;
  // Stage 5's enemies first wait above a closed partition (action 0); their
  // flight starts one action later.
  const int b = stage == 5 ? 1 : 0;
  const float pace = 0.2f * static_cast<float>(difficulty);
  // The stage-5 battery leaves across the bottom edge only: it flees down.
  const bool sinks = stage == 5 && e.kind == 2;
  auto flee = [&](int a, float degrees) { Flee(e, a, sinks ? 90.0f : degrees); };
  switch (pattern) {
    case kWaveThenFlee:
      Target(e, b + 0, MoveTarget::Angle, 180.0f);
      e.moveShape[b + 0] = {kMeander, kNone};
      e.speed[b + 0] = Speed(1.8f + pace);
      e.longRadius[b + 0][0] = 40.0f;
      e.shortRadius[b + 0][0] = 24.0f;
      e.counterClockwise[b + 0][0] = odd ? 1 : 0;
      Change(e, b + 0, ActionChange::Damage, e.durability * 0.5f, b + 1);
      flee(b + 1, odd ? 135.0f : 225.0f);
      break;
    case kLoops:
      // The two phases share the speed: 3 degrees a frame turns the loop,
      // and the first phase takes 28 of it off to drift 2 pixels a frame.
      Target(e, b + 0, MoveTarget::Angle, 180.0f);
      e.moveShape[b + 0] = {kMeander, kCurve};
      e.speed[b + 0] = Speed(30.0f);
      e.phaseAngle[b + 0][0] = Speed(-28.0f);
      e.phaseAngle[b + 0][1] = CurveStart(900.0f);
      e.longRadius[b + 0][1] = 50.0f;
      e.shortRadius[b + 0][1] = 50.0f;
      e.counterClockwise[b + 0][1] = odd ? 1 : 0;
      break;
    case kSwoop:
      // Aimed at its own start, the heading is (1, 1): the ellipse unscaled.
      Target(e, b + 0, MoveTarget::Point, e.startX, e.startY);
      e.moveShape[b + 0] = {kCurve, kNone};
      e.speed[b + 0] = Speed(9.0f);
      e.longRadius[b + 0][0] = 320.0f;
      e.shortRadius[b + 0][0] = 200.0f;
      e.counterClockwise[b + 0][0] = e.startY < 240.0f ? 1 : 0;  // dips from the top, rises from the bottom
      // Near the far edge, off it: the ellipse would bring it round again.
      Change(e, b + 0, ActionChange::Elapsed, 210.0f, b + 1);
      flee(b + 1, e.startY < 240.0f ? 240.0f : 120.0f);
      break;
    case kZigzagHoming:
      Target(e, b + 0, MoveTarget::Angle, 180.0f);
      e.moveShape[b + 0] = {kZigzag, kNone};
      e.speed[b + 0] = Speed(2.2f + pace);
      e.longRadius[b + 0][0] = 50.0f;   // turn, degrees
      e.shortRadius[b + 0][0] = 36.0f;  // leg, frames
      e.counterClockwise[b + 0][0] = odd ? 1 : 0;
      Change(e, b + 0, ActionChange::Elapsed, 180.0f, b + 1);
      Target(e, b + 1, MoveTarget::Homing);
      e.speed[b + 1] = Speed(1.6f);
      Change(e, b + 1, ActionChange::Elapsed, 200.0f, b + 2);
      flee(b + 2, 160.0f);
      break;
    case kPostAndBurst: {
      Target(e, b + 0, MoveTarget::Point, 400.0f + 60.0f * static_cast<float>(member % 3), e.startY);
      e.speed[b + 0] = Speed(3.0f);
      e.fireTime[b + 0][0] = 0;  // no shots on the way in
      e.bulletCount[b + 0][0] = 0;
      Change(e, b + 0, ActionChange::TargetReached, 0.0f, b + 1);
      // Holding still is a path with no speed (a first phase of None would
      // keep the offset of the way in from the new origin, and jump).
      e.moveShape[b + 1] = {kMeander, kNone};
      for (int cell : {0, 2}) {
        e.fireTime[b + 1][cell] = 20 + 6 * cell;
        e.bulletCount[b + 1][cell] = static_cast<std::int16_t>(3 + difficulty);
        e.burstInterval[b + 1][cell] = 14;
        e.bulletSpeed[b + 1][cell] = 240.0f + 20.0f * static_cast<float>(cell);
        e.bulletMoveTarget[b + 1][cell] = static_cast<std::int8_t>(cell == 0 ? MoveTarget::Player : MoveTarget::Angle);
        e.bulletTargetX[b + 1][cell] = 180.0f;
        e.bulletColour[b + 1][cell] = 3 + cell / 2;
      }
      // The stage-2 laser eye fires no emitters: it waits out a time instead.
      if (stage == 2 && e.kind == 2) {
        Change(e, b + 1, ActionChange::Elapsed, 150.0f, b + 2);
      } else {
        Change(e, b + 1, ActionChange::NoBullets, 0.0f, b + 2);
      }
      flee(b + 2, 200.0f);
      break;
    }
    case kStopNearby:
      Target(e, b + 0, MoveTarget::Player);
      e.speed[b + 0] = Speed(1.8f);
      e.stopDistance[b + 0] = Distance(140.0f);
      // Not come near by then: it stops all the same (a stop distance always
      // leads into the Stop action).
      Change(e, b + 0, ActionChange::Elapsed, 400.0f, b + 1);
      // The Stop action: hold still and fire, then leave.
      e.moveShape[5] = {kMeander, kNone};
      AimedShots(e, 5, difficulty, 10, 4, 20, 5);
      e.changeCondition[5] = static_cast<std::int8_t>(ActionChange::Elapsed);
      e.changeValue[5] = 90.0f;
      e.nextAction[5] = static_cast<std::int8_t>(b + 1);
      flee(b + 1, 180.0f);
      break;
    case kRoaming:
      Target(e, b + 0, MoveTarget::Angle, 180.0f);
      e.speed[b + 0] = Speed(3.0f);
      e.fireTime[b + 0][0] = 0;
      e.bulletCount[b + 0][0] = 0;
      Change(e, b + 0, ActionChange::Elapsed, 60.0f, b + 1);
      Target(e, b + 1, MoveTarget::Angle, e.startY < 240.0f ? 80.0f : 280.0f);
      e.speed[b + 1] = Speed(2.0f);
      e.roam[b + 1] = 50;
      AimedShots(e, b + 1, difficulty, 30, 2 + difficulty, 40, 2);
      Change(e, b + 1, ActionChange::Elapsed, 260.0f, b + 2);
      flee(b + 2, 180.0f);
      break;
    case kCharger:
      Target(e, b + 0, MoveTarget::Angle, 180.0f);
      e.speed[b + 0] = Speed(1.6f);
      Change(e, b + 0, ActionChange::Elapsed, 90.0f, b + 1);
      Target(e, b + 1, MoveTarget::Player);
      e.charge[b + 1] = 1;
      e.speed[b + 1] = Speed(0.5f);
      e.acceleration[b + 1] = Accel(0.12f);
      e.speedLimit[b + 1] = Speed(7.0f);
      Change(e, b + 1, ActionChange::Elapsed, 160.0f, b + 2);
      // Struck while charging: thrown back to the right, slowing down.
      e.actionEnabled[6] = 1;
      Target(e, 6, MoveTarget::Angle, 0.0f);
      e.speed[6] = Speed(6.0f);
      e.acceleration[6] = Accel(-0.2f);
      e.speedLimit[6] = Speed(0.5f);
      e.changeCondition[6] = static_cast<std::int8_t>(ActionChange::Elapsed);
      e.changeValue[6] = 70.0f;
      e.nextAction[6] = static_cast<std::int8_t>(b + 2);
      flee(b + 2, 180.0f);
      break;
    default:
      break;
  }
}

// Children of a registered record in action a: `mode` is the pattern of
// one spawn (0 centred fan, 1 even fan, 2 row, 3 and 4 random spreads).
void Children(Enemy& e, int a, int stage, int difficulty, int mode, int record) {
  // Stage 3 warns of a child 120 frames ahead: its interval is longer.
  e.childDelay[a] = stage == 3 ? 130 : 40;
  e.childRecord[a] = static_cast<std::int8_t>(record);
  e.childCount[a] = 2 + difficulty;
  e.childFanMode[a] = static_cast<std::int8_t>(mode);
  e.childFanCount[a] = 1;
  e.childFanAngle[a] = mode == 2 ? 400.0f : 250.0f;  // 40 pixels or 25 degrees
  e.childAngle[a] = 100.0f;                          // each spawn turned 10 degrees more
  e.childReverse[a] = 300.0f;
}

Enemy WaveEnemy(int stage, int difficulty, int wave, int member) {
  Enemy e;
  e.Reset();
  e.kind = static_cast<std::int8_t>(WaveKind(stage, wave));
  e.spawnTime = kFirstWave + kWaveSpacing * wave + 24 * member;
  e.size = 10.0f;
  e.startX = 700.0f;
  const float lanes[5] = {96.0f, 176.0f, 256.0f, 336.0f, 400.0f};
  e.startY = lanes[(wave * 2 + member) % 5];
  if (stage == 5) e.startY = std::max(e.startY, 40.0f);
  e.durability = 8.0f + 4.0f * static_cast<float>(difficulty);
  // Flying into an enemy hurts more than a bullet does, and hurts every
  // heroine on every level: a careless run can still end.
  e.attack = static_cast<std::int16_t>(46 + 9 * difficulty);
  e.rushAttack = e.attack;
  e.score = 100u * static_cast<std::uint32_t>(e.kind + 1);
  e.gaugeGain = 1.0f;
  e.colour = wave % 7;
  const int first = stage == 5 ? 1 : 0;
  // One aimed emitter; more shots on harder levels.
  AimedShots(e, first, difficulty, 50 + 10 * member, difficulty, 30, 1 + (wave % 6));
  const int pattern = wave % kPatternCount;
  ApplyPattern(e, pattern, stage, difficulty, member);
  if (stage == 5) {
    // Sinking with the scenery while a closed partition lies below; with
    // none below the wait ends at once.
    Target(e, 0, MoveTarget::Angle, 90.0f);
    e.moveShape[0] = {kMeander, kNone};
    e.speed[0] = Speed(0.5f);
    Change(e, 0, ActionChange::Elapsed, 600.0f, 1);
  }
  if (stage == 4 && e.kind == 4) {
    // Crystals of the three sizes; the large one sheds small ones.
    const float sizes[3] = {10.0f, 7.0f, 4.0f};
    e.size = sizes[std::min(member, 2)];
    if (member == 0) Children(e, 0, stage, difficulty, 4, 1);
  } else if (pattern == kPostAndBurst) {
    // Children at the post, a different pattern every few waves.
    Children(e, first + 1, stage, difficulty, (wave / kPatternCount) % 5, 0);
    if (member == 1) {
      e.childLineMode[first + 1] = 1;
      e.childLineCount[first + 1] = 3;
      e.childLineSpeedStep[first + 1] = Speed(1.0f);
    }
  }
  e.inUse = 1;
  return e;
}

// Stage 4's obstacles along the top and bottom edges, scrolling with the
// scenery; they cannot be destroyed.
Enemy Obstacle(int index) {
  Enemy e;
  e.Reset();
  e.kind = 5;
  e.spawnTime = 600 + 900 * index;
  e.size = index % 3 == 2 ? 9.0f : 10.0f;
  e.startX = 720.0f;
  e.startY = index % 2 == 0 ? 60.0f : 420.0f;
  e.durability = 9999.0f;
  e.nearDefence = e.farDefence = e.arsMagnaDefence = 9999;
  Target(e, 0, MoveTarget::Angle, 180.0f);
  e.moveShape[0] = {kMeander, kNone};
  e.inUse = 1;
  return e;
}

// Stage 5's gimmick: it drifts down from above the field with its barrier
// 80 pixels higher; destroying it slides the barrier's halves apart.
Enemy Gimmick(int index, int difficulty) {
  Enemy e;
  e.Reset();
  e.kind = 5;
  e.spawnTime = 1500 + 3000 * index;
  e.size = 10.0f;
  e.startX = 320.0f;
  e.startY = -20.0f;
  e.durability = 20.0f + 10.0f * static_cast<float>(difficulty);
  e.score = 5000u;
  e.gaugeGain = 5.0f;
  e.speedLimit[0] = Speed(8.0f);  // the barrier's height above it, a tenth
  e.moveShape[0] = {kMeander, kNone};
  Change(e, 0, ActionChange::Elapsed, 99999.0f, 1);
  e.actionEnabled[1] = 0;
  // The halves' slide.
  e.moveShape[1] = {kMeander, kNone};
  e.speed[1] = Speed(3.0f);
  e.changeCondition[1] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[1] = 600.0f;
  e.inUse = 1;
  return e;
}

// Stage 5's centipede: it comes in from the right, snakes after the heroine
// firing, sends for small enemies that come out of a corner of the field,
// then turns away and leaves to the left.
Enemy Centipede(int index, int difficulty) {
  Enemy e;
  e.Reset();
  e.kind = 4;
  e.spawnTime = 900 + 2700 * index;
  e.size = 10.0f;  // segments 20 pixels apart
  e.startX = 720.0f;
  e.startY = index % 2 == 0 ? 120.0f : 360.0f;
  e.durability = 60.0f + 20.0f * static_cast<float>(difficulty);
  e.attack = static_cast<std::int16_t>(46 + 9 * difficulty);
  e.rushAttack = e.attack;
  e.score = 3000u;
  e.gaugeGain = 3.0f;
  e.colour = 0;
  // The head's `acceleration` is its turn rate, degrees a frame.
  Target(e, 0, MoveTarget::Angle, 180.0f);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = Speed(2.0f);
  e.acceleration[0] = Accel(3.0f);
  Change(e, 0, ActionChange::Elapsed, 120.0f, 1);
  // Weaving after the heroine: a new aim every 21 frames.
  Target(e, 1, MoveTarget::Homing);
  e.moveShape[1] = {kMeander, kNone};
  e.speed[1] = Speed(1.8f + 0.2f * static_cast<float>(difficulty));
  e.acceleration[1] = Accel(2.0f);
  e.longRadius[1][0] = 60.0f;   // the wave turns 6 degrees a frame
  e.shortRadius[1][0] = 16.0f;  // pixels to each side
  AimedShots(e, 1, difficulty, 60, 2 + difficulty, 45, 5);
  e.childDelay[1] = 240;
  e.childRecord[1] = 1;  // the look the summon circle shows
  e.childCount[1] = 1 + difficulty / 2;
  e.childFanMode[1] = 9;  // one at a time
  Change(e, 1, ActionChange::Elapsed, 600.0f, 2);
  Target(e, 2, MoveTarget::Angle, 180.0f);
  e.moveShape[2] = {kMeander, kNone};
  e.speed[2] = Speed(3.0f);
  e.acceleration[2] = Accel(4.0f);
  e.inUse = 1;
  return e;
}

// Stage 6's knight: it walks in from the right, stops before the heroine
// swinging its sword and firing, then walks on off the field.
Enemy Knight(int index, int difficulty) {
  Enemy e;
  e.Reset();
  e.kind = 5;
  e.spawnTime = 1000 + 2300 * index;
  e.size = 10.0f;
  e.startX = 700.0f;
  const float lanes[3] = {150.0f, 300.0f, 400.0f};
  e.startY = lanes[index % 3];
  e.durability = 40.0f + 10.0f * static_cast<float>(difficulty);
  e.attack = static_cast<std::int16_t>(46 + 9 * difficulty);
  e.rushAttack = e.attack;
  e.score = 2000u;
  e.gaugeGain = 2.0f;
  e.colour = 0;
  // The sword swings from the fifth emitter's first cell.
  auto sword = [&](int a, int first) {
    e.fireTime[a][8] = first;
    e.burstInterval[a][8] = static_cast<std::int16_t>(90 - 10 * difficulty);
    e.bulletCount[a][8] = 1;
  };
  Target(e, 0, MoveTarget::Angle, 180.0f);
  e.moveShape[0] = {kMeander, kNone};
  e.speed[0] = Speed(1.0f);
  e.stopDistance[0] = Distance(200.0f);
  sword(0, 150);
  // Not come near: it walks on all the same.
  Change(e, 0, ActionChange::Elapsed, 700.0f, 1);
  // Stopped before her: it stands, swings and fires, then walks on.
  e.moveShape[5] = {kMeander, kNone};
  sword(5, 20);
  AimedShots(e, 5, difficulty, 50, 1 + difficulty, 40, 6);
  e.changeCondition[5] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[5] = 240.0f;
  e.nextAction[5] = 1;
  e.actionEnabled[1] = 1;
  Target(e, 1, MoveTarget::Angle, 180.0f);
  e.moveShape[1] = {kMeander, kNone};
  e.speed[1] = Speed(1.5f);
  sword(1, 60);
  e.inUse = 1;
  return e;
}

// A boss form: entrance (action 5) to its post, then shooting (0), resting
// (4), two dashes (1, 2) and a burst attack (3), round again.
Enemy BossForm(int stage, int difficulty, int form) {
  Enemy e;
  e.Reset();
  e.spawnTime = BossSpawnFrame(stage);
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = 240.0f;
  e.durability = 1500.0f + 500.0f * static_cast<float>(difficulty) + 300.0f * static_cast<float>(form);
  e.score = 100000u;
  e.gaugeGain = 50.0f;
  for (int a = 0; a < kEnemyActions; ++a) e.actionEnabled[a] = 1;
  e.actionEnabled[6] = 0;

  const int kElapsed = static_cast<int>(ActionChange::Elapsed);
  auto timed = [&](int action, float frames, int next) {
    e.changeCondition[action] = static_cast<std::int8_t>(kElapsed);
    e.changeValue[action] = frames;
    e.nextAction[action] = static_cast<std::int8_t>(next);
  };

  // Entrance.
  e.speed[5] = 300.0f;
  e.moveTarget[5] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[5] = 480.0f;
  e.targetY[5] = 240.0f;
  e.changeCondition[5] = static_cast<std::int8_t>(ActionChange::TargetReached);
  e.nextAction[5] = 0;

  // The main pattern runs until its emitters (the even cells) are spent.
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::NoBullets);
  e.nextAction[0] = 4;
  e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[0] = 480.0f;
  e.targetY[0] = 240.0f;
  e.moveShape[0][0] = static_cast<std::int8_t>(MoveShape::Meander);
  e.longRadius[0][0] = 20.0f;
  e.shortRadius[0][0] = 60.0f;
  for (int cell : {0, 2, 4}) {
    e.fireTime[0][cell] = 30 + 20 * cell;
    e.bulletCount[0][cell] = static_cast<std::int16_t>(4 + 2 * difficulty);
    e.burstInterval[0][cell] = 12;
    e.bulletSpeed[0][cell] = 260.0f + 20.0f * static_cast<float>(cell);
    e.bulletMoveTarget[0][cell] = static_cast<std::int8_t>(cell == 2 ? MoveTarget::Player : MoveTarget::Angle);
    e.bulletTargetX[0][cell] = 180.0f;
    e.fanMode[0][cell] = 0;
    e.fanAngle[0][cell] = 150.0f;
    e.fanCount[0][cell] = static_cast<std::int16_t>(1 + difficulty / 2);
    e.bulletColour[0][cell] = 1 + cell;
    e.bulletKind[0][cell] = static_cast<std::int8_t>(cell == 4 ? BulletKind::EBulletTypeB : BulletKind::EBulletTypeA);
  }
  // Rest.
  timed(4, 180.0f, 1);
  // Two dashes at the heroine, each starting with a step back.
  for (int a : {1, 2}) {
    timed(a, 120.0f, a + 1);
    e.speed[a] = -200.0f;
    e.acceleration[a] = 60.0f;
    e.speedLimit[a] = 800.0f;
    e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Player);
  }
  // The second dash weaves across its heading.
  e.longRadius[2][0] = 60.0f;
  e.shortRadius[2][0] = 40.0f;
  // After a broken charge the boss stands, then runs back to a post.
  e.speed[6] = Speed(4.0f);
  // Burst attack from cell 8, with the fields the special attacks read.
  timed(3, 180.0f, 0);
  e.moveTarget[3] = static_cast<std::int8_t>(MoveTarget::Point);
  e.targetX[3] = 500.0f;
  e.targetY[3] = 240.0f;
  e.speed[3] = 200.0f;
  for (int cell : {8, 9}) {
    e.fireTime[3][cell] = 60;
    e.bulletCount[3][cell] = static_cast<std::int16_t>(10 + 5 * difficulty);
    e.burstInterval[3][cell] = 5;
    e.burstAngle[3][cell] = 100.0f;
    e.bulletSpeed[3][cell] = 300.0f;
    e.bulletMoveTarget[3][cell] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.bulletTargetX[3][cell] = 180.0f;
    e.splitTime[3][cell] = 0;
    e.warpCount[3][cell] = 1;
    e.bulletColour[3][cell] = 6;
  }
  e.inUse = 1;
  return e;
}

// One emitter cell of a stage-6 boss form: `count` shots `interval` frames
// apart from `first`, fans of 2 n + 1 bullets `spread` degrees apart, each
// burst turned by `turn` degrees.
struct Shots {
  int cell;
  int first;
  int count;
  int interval;
  float speed;  // pixels a frame
  MoveTarget aim;
  float angle;  // degrees, when aimed at an angle
  int fan;
  float spread;
  float turn;
  BulletKind kind;
  int colour;
};

void Emit(Enemy& e, int a, int difficulty, const Shots& s) {
  const auto c = static_cast<std::size_t>(s.cell);
  e.fireTime[a][c] = s.first;
  e.bulletCount[a][c] = static_cast<std::int16_t>(s.count);
  e.burstInterval[a][c] = static_cast<std::int16_t>(s.interval);
  e.bulletSpeed[a][c] = Speed(s.speed);
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(s.aim);
  e.bulletTargetX[a][c] = s.angle;
  e.fanMode[a][c] = s.fan > 0 ? 0 : 5;
  e.fanCount[a][c] = static_cast<std::int16_t>(s.fan);
  e.fanAngle[a][c] = s.spread * 10.0f;
  e.burstAngle[a][c] = s.turn * 10.0f;
  e.bulletKind[a][c] = static_cast<std::int8_t>(s.kind);
  e.bulletColour[a][c] = s.colour;
  e.bulletAttack[a][c] = static_cast<std::int16_t>(60 + 5 * difficulty);
}

// The special-attack cell 8: when the attack acts, how many single shots
// follow and how far apart, and how many beams or Lances one volley holds.
void Special(Enemy& e, int a, int first, int shots, int interval, int warps, int split) {
  e.fireTime[a][8] = first;
  e.bulletCount[a][8] = static_cast<std::int16_t>(shots);
  e.burstInterval[a][8] = static_cast<std::int16_t>(interval);
  e.warpCount[a][8] = static_cast<std::int8_t>(warps);
  e.splitTime[a][8] = static_cast<std::int16_t>(split);
  e.splitTime[a][9] = static_cast<std::int16_t>(split);
}

// The stage-6 boss (forms 0 to 2), its companion (form 10) and the final
// boss (form 3). Their class adds the dashes, beams, Lances, feathers and
// black holes; the records give the paths, the order of the attacks and
// the bullets.
Enemy SixthBossForm(int difficulty, int form) {
  Enemy e;
  e.Reset();
  e.spawnTime = BossSpawnFrame(6);
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = 240.0f;
  const auto d = static_cast<float>(difficulty);
  e.durability = form == 3 ? 4000.0f + 800.0f * d : 2000.0f + 400.0f * d + 400.0f * static_cast<float>(form);
  e.attack = static_cast<std::int16_t>(80 + 10 * difficulty);
  e.rushAttack = e.attack;
  e.nearDefence = e.farDefence = e.arsMagnaDefence = 20;
  e.rushNearDefence = e.rushFarDefence = 40;
  e.score = 200000u;
  e.gaugeGain = 50.0f;
  for (int a = 0; a < kEnemyActions; ++a) e.actionEnabled[a] = 1;
  const auto kElapsed = ActionChange::Elapsed;
  const auto kReached = ActionChange::TargetReached;
  auto still = [&](int a) { e.speed[a] = 0.0f; };
  auto dash = [&](int a) {
    Target(e, a, MoveTarget::Player);
    e.speed[a] = Speed(1.5f);
    e.acceleration[a] = Accel(0.15f);
    e.speedLimit[a] = Speed(7.0f + d);
    e.charge[a] = 1;
  };
  const int fan = 1 + difficulty / 2;
  const BulletKind kA = BulletKind::EBulletTypeA;
  const BulletKind kB = BulletKind::EBulletTypeB;
  const BulletKind kC = BulletKind::EBulletTypeC;

  if (form == 10) {
    // The companion drifts to the middle and keeps shooting at the heroine.
    e.durability = 99999.0f;
    e.size = 8.0f;
    Target(e, 0, MoveTarget::Point, 320.0f, 240.0f);
    e.speed[0] = Speed(1.0f);
    Change(e, 0, kReached, 0.0f, 1);
    still(1);
    Change(e, 1, kElapsed, 99999.0f, 1);
    for (int a : {0, 1}) Emit(e, a, difficulty, {0, 30, 999, 70 - 10 * difficulty, 2.0f, MoveTarget::Player, 0.0f, 1, 20.0f, 0.0f, kA, 5});
    e.inUse = 1;
    return e;
  }

  // Action 0 brings the form in: form 0 to a post, the later forms (and
  // form 3 after its change) to the side.
  Target(e, 0, MoveTarget::Point, 480.0f, 240.0f);
  e.speed[0] = Speed(3.0f);
  Change(e, 0, kReached, 0.0f, 1);
  switch (form) {
    case 0:
      still(1);
      Change(e, 1, kElapsed, 300.0f, 2);
      Emit(e, 1, difficulty, {0, 30, 6, 40, 2.5f, MoveTarget::Player, 0.0f, fan, 15.0f, 0.0f, kA, 1});
      Emit(e, 1, difficulty, {2, 60, 4, 60, 1.8f, MoveTarget::Angle, 180.0f, 6, 20.0f, 7.0f, kC, 3});
      Emit(e, 1, difficulty, {4, 90, 3, 70, 2.2f, MoveTarget::Player, 0.0f, 1, 30.0f, 0.0f, kB, 6});
      // The dash: away first, then again and again from the edge nearest
      // the heroine, until she is close and it stops.
      dash(2);
      Change(e, 2, kElapsed, 240.0f, 3);
      Emit(e, 2, difficulty, {0, 10, 40, 8, 2.0f, MoveTarget::Player, 0.0f, 1, 90.0f, 0.0f, kA, 2});
      still(5);
      Change(e, 5, kElapsed, 90.0f, 3);
      e.actionEnabled[5] = 0;
      still(3);
      Change(e, 3, kElapsed, 200.0f, 1);
      Special(e, 3, 60, 0, 0, 0, 0);
      Emit(e, 3, difficulty, {0, 80, 3, 30, 2.0f, MoveTarget::Angle, 180.0f, 8, 22.5f, 11.0f, kA, 4});
      still(6);
      Change(e, 6, kElapsed, 200.0f, 1);
      Special(e, 6, 30, 3 + difficulty, 40, 0, 0);
      break;
    case 1:
      still(1);
      Change(e, 1, kElapsed, 360.0f, 2);
      Emit(e, 1, difficulty, {0, 30, 8, 30, 2.6f, MoveTarget::Player, 0.0f, fan, 12.0f, 0.0f, kA, 1});
      Emit(e, 1, difficulty, {2, 50, 5, 60, 1.6f, MoveTarget::Angle, 180.0f, 9, 20.0f, 10.0f, kC, 5});
      still(2);
      Change(e, 2, kElapsed, 240.0f, 3);
      Special(e, 2, 40, 0, 0, 0, 0);
      Emit(e, 2, difficulty, {4, 100, 4, 30, 2.0f, MoveTarget::Player, 0.0f, 2, 25.0f, 0.0f, kB, 6});
      dash(3);
      Change(e, 3, kElapsed, 300.0f, 4);
      Emit(e, 3, difficulty, {0, 10, 30, 10, 1.5f, MoveTarget::Angle, 90.0f, 1, 180.0f, 0.0f, kA, 2});
      e.speed[4] = Speed(4.0f);
      Change(e, 4, kReached, 0.0f, 1);
      Emit(e, 4, difficulty, {0, 5, 4, 15, 2.4f, MoveTarget::Player, 0.0f, fan, 10.0f, 0.0f, kA, 3});
      still(6);
      Change(e, 6, kElapsed, 120.0f, 4);
      break;
    case 2:
      still(1);
      // The window opens 80 frames before this action ends.
      Change(e, 1, kElapsed, 400.0f, 2);
      Emit(e, 1, difficulty, {0, 30, 10, 35, 2.4f, MoveTarget::Player, 0.0f, fan, 14.0f, 0.0f, kA, 1});
      Emit(e, 1, difficulty, {2, 40, 8, 45, 1.7f, MoveTarget::Angle, 180.0f, 10, 18.0f, -9.0f, kC, 3});
      dash(2);
      Change(e, 2, kElapsed, 300.0f, 3);
      Emit(e, 2, difficulty, {0, 10, 30, 9, 1.8f, MoveTarget::Player, 0.0f, 2, 60.0f, 0.0f, kA, 4});
      e.speed[3] = Speed(4.0f);
      Change(e, 3, kReached, 0.0f, 4);
      Emit(e, 3, difficulty, {0, 5, 3, 20, 2.2f, MoveTarget::Player, 0.0f, 1, 20.0f, 0.0f, kB, 6});
      still(4);
      Change(e, 4, kElapsed, 200.0f, 1);
      Special(e, 4, 30, 0, 0, 0, 0);
      Emit(e, 4, difficulty, {0, 90, 3, 30, 2.0f, MoveTarget::Angle, 180.0f, 8, 22.5f, 5.0f, kA, 2});
      still(6);
      Change(e, 6, kElapsed, 200.0f, 3);
      Special(e, 6, 20, 2 + difficulty / 2, 50, 0, 0);
      break;
    default: {
      // The final boss waits through its change in action 0.
      still(0);
      Change(e, 0, kElapsed, 30000.0f, 1);
      still(1);
      Change(e, 1, kElapsed, 360.0f, 2);
      for (int cell : {2, 4, 6, 8}) {
        const BulletKind kind = cell == 4 ? kB : kA;
        Emit(e, 1, difficulty, {cell, 20 + 10 * cell, 5, 12, 1.5f, MoveTarget::Angle, 0.0f, fan, 8.0f, 0.0f, kind, cell / 2});
      }
      // Its class-B bullets burst into feathers when they would change.
      e.change[1][4] = 1;
      e.fireTime[1][5] = 50;
      e.bulletKind[1][5] = static_cast<std::int8_t>(kB);
      dash(2);
      Change(e, 2, kElapsed, 200.0f, 3);
      e.stopDistance[2] = Distance(120.0f);
      Emit(e, 2, difficulty, {0, 10, 40, 10, 1.6f, MoveTarget::Player, 0.0f, 1, 40.0f, 0.0f, kA, 5});
      still(5);
      Change(e, 5, kElapsed, 170.0f, 3);
      Special(e, 5, 20, 0, 40, 5 + difficulty, 0);
      still(3);
      Change(e, 3, kElapsed, 420.0f, 4);
      Special(e, 3, 60, 0, 0, 4 + difficulty, 12);
      Emit(e, 3, difficulty, {0, 30, 6, 50, 2.0f, MoveTarget::Player, 0.0f, fan, 15.0f, 0.0f, kA, 1});
      still(4);
      Change(e, 4, kElapsed, 300.0f, 1);
      Emit(e, 4, difficulty, {0, 80, 4, 50, 1.5f, MoveTarget::Angle, 180.0f, 6, 30.0f, 15.0f, kB, 6});
      e.change[4][0] = 1;
      e.fireTime[4][1] = 70;
      still(6);
      Change(e, 6, kElapsed, 260.0f, 3);
      Special(e, 6, 40, 0, 0, 5 + difficulty, 10);
      for (int a : {3, 6}) {
        // The Lances: slow out of their circles, then fast.
        e.bulletSpeed[a][8] = Speed(0.5f);
        e.bulletAcceleration[a][8] = Accel(0.1f);
        e.bulletSpeedLimit[a][8] = Speed(9.0f);
        e.bulletAttack[a][8] = static_cast<std::int16_t>(70 + 10 * difficulty);
        e.bulletColour[a][8] = 0;
      }
      break;
    }
  }
  e.inUse = 1;
  return e;
}

// A record the bosses and enemies create at run time (children, jewels,
// anchors, bits): a small enemy heading for the heroine.
Enemy ChildTemplate(int difficulty, int slot) {
  Enemy e;
  e.Reset();
  e.spawnTime = 0;
  e.size = 8.0f;
  e.durability = 4.0f + static_cast<float>(difficulty);
  e.score = 50u;
  e.speed[0] = 200.0f;
  e.moveTarget[0] = static_cast<std::int8_t>(slot % 2 == 0 ? MoveTarget::Player : MoveTarget::Angle);
  e.targetX[0] = 180.0f;
  e.fireTime[0][0] = 40;
  e.bulletCount[0][0] = static_cast<std::int16_t>(difficulty);
  e.burstInterval[0][0] = 20;
  e.bulletSpeed[0][0] = 250.0f;
  e.bulletMoveTarget[0][0] = static_cast<std::int8_t>(MoveTarget::Player);
  e.bulletColour[0][0] = 4;
  e.inUse = 1;
  return e;
}

// --- Stage 2's tail: the boss's three forms (k = 5, 4, 3), its jewel
// rings (k = 6 and 7 spawning, k = 2 beams) and the jewels' children
// (k = 9, 8).

constexpr auto kButterfly = static_cast<std::int8_t>(BulletKind::ButterflyBullet);
constexpr auto kFist = static_cast<std::int8_t>(BulletKind::RocketPunch);

void Still(Enemy& e, int a) {
  Target(e, a, MoveTarget::Angle, 180.0f);
  e.moveShape[a] = {kMeander, kNone};
  e.speed[a] = 0.0f;
}

// A butterfly emitter of cell c: `shots` bursts of its fan, `interval` apart.
void Butterflies(Enemy& e, int a, int c, int fan, int count, float fanDegrees, int first, int shots, int interval,
                 MoveTarget aim, float degrees, float speed) {
  e.bulletKind[a][c] = kButterfly;  // the engine makes no bullet of it
  e.fireTime[a][c] = first;
  e.fanMode[a][c] = static_cast<std::int8_t>(fan);
  e.fanCount[a][c] = static_cast<std::int16_t>(count);
  e.fanAngle[a][c] = fanDegrees * 10.0f;
  const int perShot = fan == 0 || fan == 2 ? 2 * count + 1 : fan == 1 ? 2 * count : fan == 5 ? 1 : count;
  e.bulletCount[a][c] = static_cast<std::int16_t>(perShot * shots);
  e.burstInterval[a][c] = static_cast<std::int16_t>(interval);
  e.bulletSpeed[a][c] = Speed(speed);
  e.bulletMoveTarget[a][c] = static_cast<std::int8_t>(aim);
  e.bulletTargetX[a][c] = degrees;
  e.bulletSize[a][c] = 700.0f;
  e.bulletColour[a][c] = 0;
}

constexpr int kFistInterval = 150;

Enemy SecondBossForm(int difficulty, int form) {
  Enemy e;
  e.Reset();
  e.spawnTime = BossSpawnFrame(2);
  e.size = 10.0f;
  e.startX = 700.0f;
  e.startY = 240.0f;
  e.durability = 1200.0f + 400.0f * static_cast<float>(difficulty) + 300.0f * static_cast<float>(form);
  e.attack = e.rushAttack = static_cast<std::int16_t>(70 + 10 * difficulty);
  e.score = 100000u;
  e.gaugeGain = 50.0f;
  const float d = static_cast<float>(difficulty);
  const int attack = 55 + 5 * difficulty;
  for (int a = 0; a < kEnemyActions; ++a) {
    for (int c = 0; c < kEnemyCells; ++c) e.bulletAttack[a][c] = static_cast<std::int16_t>(attack);
  }

  // The entrance to its post.
  Target(e, 0, MoveTarget::Point, 480.0f, 240.0f);
  e.speed[0] = Speed(3.0f);
  Change(e, 0, ActionChange::TargetReached, 0.0f, 1);
  for (int a = 1; a <= 3; ++a) Still(e, a);
  // Struck by its own fist: it reels, then starts over.
  e.actionEnabled[6] = 1;
  Still(e, 6);
  e.changeCondition[6] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[6] = 90.0f;
  e.nextAction[6] = 1;

  const int fan = 1 + difficulty / 2;
  switch (form) {
    case 0:
      // Fans at the heroine, the colours stepping after every burst.
      Butterflies(e, 1, 0, 0, fan, 15.0f, 30, 4 + difficulty, 30, MoveTarget::Player, 0.0f, 2.0f + 0.3f * d);
      Butterflies(e, 1, 2, 1, 2, 20.0f, 45, 3 + difficulty, 45, MoveTarget::Angle, 180.0f, 1.6f);
      Change(e, 1, ActionChange::Elapsed, 300.0f, 2);
      // Random swarms in one colour.
      Butterflies(e, 2, 0, 4, 2 + difficulty, 35.0f, 20, 8, 18, MoveTarget::Player, 0.0f, 1.8f);
      Butterflies(e, 2, 2, 3, 1 + difficulty, 25.0f, 29, 6, 27, MoveTarget::Angle, 180.0f, 1.2f);
      Change(e, 2, ActionChange::Elapsed, 240.0f, 3);
      // The first ring of jewels, with fire balls at the heroine.
      e.childDelay[3] = 150;
      AimedShots(e, 3, difficulty, 40, 3 + difficulty, 45, 1);
      e.bulletKind[3][0] = static_cast<std::int8_t>(BulletKind::EBulletTypeC);
      Change(e, 3, ActionChange::Elapsed, 360.0f, 1);
      break;
    case 1:
      // Rainbow fans sweeping across the field.
      Butterflies(e, 1, 0, 0, 2 + difficulty / 2, 12.0f, 30, 6 + difficulty, 24, MoveTarget::Angle, 180.0f,
                  1.8f + 0.2f * d);
      e.burstAngle[1][0] = 60.0f;
      e.reverseAngle[1][0] = 400.0f;
      Butterflies(e, 1, 2, 2, 2, 30.0f, 42, 4, 60, MoveTarget::Player, 0.0f, 2.2f);
      Change(e, 1, ActionChange::Elapsed, 300.0f, 2);
      e.childDelay[2] = 150;
      AimedShots(e, 2, difficulty, 30, 4 + difficulty, 35, 6);
      Change(e, 2, ActionChange::Elapsed, 300.0f, 3);
      // The fists: each leaves to the left, turns to the heroine after 60
      // frames and bursts into butterflies where she was. Each comes longer
      // after the last than the boss's 120-frame launch pose, so every fist
      // has its pose.
      e.bulletKind[3][8] = kFist;
      e.fireTime[3][8] = 150;
      e.bulletCount[3][8] = static_cast<std::int16_t>(1 + (difficulty + 1) / 2);
      e.burstInterval[3][8] = kFistInterval;
      e.fireX[3][8] = -60.0f;
      e.fireY[3][8] = 20.0f;
      e.bulletSpeed[3][8] = Speed(3.0f);
      e.bulletAcceleration[3][8] = Accel(-0.03f);
      e.bulletMoveTarget[3][8] = static_cast<std::int8_t>(MoveTarget::Angle);
      e.bulletTargetX[3][8] = 180.0f;
      e.bulletSize[3][8] = 800.0f;
      e.bulletColour[3][8] = 0;
      e.change[3][8] = 1;  // cell 9 is what a fist bursts into
      e.bulletKind[3][9] = kButterfly;
      e.bulletSpeed[3][9] = Speed(1.2f);
      e.bulletMoveTarget[3][9] = static_cast<std::int8_t>(MoveTarget::Angle);
      e.bulletTargetX[3][9] = 0.0f;
      e.bulletColour[3][9] = 0;
      Change(e, 3, ActionChange::Elapsed,
             150.0f + static_cast<float>(kFistInterval) * static_cast<float>(e.bulletCount[3][8]) + 90.0f, 1);
      break;
    default:
      // A short volley while it comes back, then a ring of beam jewels
      // every 300 frames (each ring is gone some 700 frames after it came).
      Butterflies(e, 1, 0, 0, fan + 1, 18.0f, 10, 3, 30, MoveTarget::Player, 0.0f, 2.0f);
      Change(e, 1, ActionChange::Elapsed, 120.0f, 2);
      e.childDelay[2] = 300;
      AimedShots(e, 2, difficulty, 60, 6 + 2 * difficulty, 40, 2);
      e.fanMode[2][0] = 0;
      e.fanCount[2][0] = static_cast<std::int16_t>(fan);
      e.fanAngle[2][0] = 200.0f;
      Change(e, 2, ActionChange::Elapsed, 1000.0f, 1);
      break;
  }
  e.inUse = 1;
  return e;
}

// A jewel of a ring, placed relative to the boss. Spawning jewels (mode 1)
// fly to a corner post and send out small enemies; beam jewels (mode 2) fly
// out in their own direction and circle the boss, firing beams outward.
Enemy JewelTemplate(int difficulty, bool beams) {
  Enemy e;
  e.Reset();
  e.spawnTime = 0;
  e.size = 10.0f;
  e.durability = (beams ? 60.0f : 40.0f) + 10.0f * static_cast<float>(difficulty);
  e.attack = e.rushAttack = static_cast<std::int16_t>(60 + 10 * difficulty);
  e.score = 2000u;
  e.gaugeGain = 3.0f;
  e.colour = beams ? 4 : 5;
  if (!beams) {
    Target(e, 0, MoveTarget::Point, 560.0f, 80.0f);  // the second jewel of a pair: the lower left
    e.speed[0] = Speed(3.0f);
    Change(e, 0, ActionChange::TargetReached, 0.0f, 1);
    Still(e, 1);
    e.childDelay[1] = 100 - 10 * difficulty;
    e.childCount[1] = 999;
    e.childRecord[1] = 2;  // the spawning kind's children
    AimedShots(e, 1, difficulty, 50, 2 + difficulty, 60, 5);
    Change(e, 1, ActionChange::Elapsed, 540.0f, 2);
    Target(e, 2, MoveTarget::Angle, 270.0f);  // off upwards (the second jewel: downwards)
    e.speed[2] = Speed(0.5f);
    e.acceleration[2] = Accel(0.06f);
    e.speedLimit[2] = Speed(5.0f);
  } else {
    // Out 100 pixels, then around the boss on a circle of that radius (the
    // heading of 45 degrees scales the curve by 0.707).
    Target(e, 0, MoveTarget::Angle, 0.0f);
    e.speed[0] = Speed(2.5f);
    Change(e, 0, ActionChange::Elapsed, 40.0f, 1);
    Target(e, 1, MoveTarget::Angle, 45.0f);
    e.moveShape[1] = {kCurve, kNone};
    e.speed[1] = Speed(12.0f);
    e.longRadius[1][0] = 141.42f;
    e.shortRadius[1][0] = 141.42f;
    // The beam: outward, 40 frames of charge, 60 of fire.
    e.bulletKind[1][0] = kButterfly;  // the engine makes no bullet of it
    e.fireTime[1][0] = 90;
    e.bulletCount[1][0] = static_cast<std::int16_t>(2 + difficulty);
    e.burstInterval[1][0] = 150;
    e.bulletRoam[1][0] = 60;
    e.bulletSpeed[1][0] = Speed(0.4f);
    e.bulletAcceleration[1][0] = Accel(0.35f);
    e.bulletMoveTarget[1][0] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.bulletAttack[1][0] = static_cast<std::int16_t>(50 + 5 * difficulty);
    Change(e, 1, ActionChange::Elapsed, 900.0f, 2);
    Target(e, 2, MoveTarget::Angle, 180.0f);
    e.speed[2] = Speed(3.0f);
  }
  e.inUse = 1;
  return e;
}

// The small enemies the spawning jewels send out, at `degrees`.
Enemy JewelChild(int difficulty, float degrees) {
  Enemy e = ChildTemplate(difficulty, 1);
  e.kind = 0;
  e.size = 6.0f;
  e.durability = 3.0f + static_cast<float>(difficulty);
  Target(e, 0, MoveTarget::Angle, degrees);
  e.speed[0] = Speed(2.5f);
  AimedShots(e, 0, difficulty, 40, difficulty, 30, 4);
  return e;
}

bool StageTwoTail(int difficulty, int k, Enemy& e) {
  switch (k) {
    case 5:
    case 4:
    case 3: e = SecondBossForm(difficulty, 5 - k); return true;
    case 6:
    case 7: e = JewelTemplate(difficulty, false); return true;
    case 2: e = JewelTemplate(difficulty, true); return true;
    case 9: e = JewelChild(difficulty, 19.0f); return true;
    case 8: e = JewelChild(difficulty, 89.0f); return true;
    default: return false;
  }
}

// Tail roles by index from the end (k = count - index), per stage.
bool IsBossForm(int stage, int k) {
  switch (stage) {
    case 1:
    case 2:
    case 3:
      return k == 5 || k == 4 || k == 3;
    case 4:
      return k >= 9 && k <= 15;
    case 5:
      return k >= 12 && k <= 15;
    default:
      return k == 15 || (k >= 9 && k <= 13);
  }
}

// The stage-6 tail from count - 13 to count - 9: forms 0 and 1, the
// companion's record, forms 2 and 3.
int SixthBossRole(int k) {
  static constexpr int kRoles[5] = {3, 2, 10, 1, 0};  // k = 9 .. 13
  return kRoles[k - 9];
}

int FormOf(int stage, int k) {
  if (stage <= 3) return 5 - k;
  if (stage == 4) return (15 - k) / 2;
  if (stage == 5) return 15 - k;
  return k == 15 ? 2 : 13 - k;
}

}  // namespace

int BossSpawnFrame(int stage) {
  // Just past the frame from which the timeline looks for the boss.
  static const int kFrames[7] = {0, 10720, 10470, 11720, 12620, 12720, 20010};
  return kFrames[std::clamp(stage, 1, 6)];
}

std::vector<Enemy> MakeStageTable(int stage, int difficulty) {
  std::vector<Enemy> table;
  const int lastWave = (BossSpawnFrame(std::min(stage, 5)) - 900 - kFirstWave) / kWaveSpacing;
  const int members = 2 + difficulty;
  for (int wave = 0; wave <= lastWave; ++wave) {
    for (int m = 0; m < members; ++m) table.push_back(WaveEnemy(stage, difficulty, wave, m));
  }
  // The stage's furniture among the waves, in spawn order.
  const int lastFrame = table.empty() ? 0 : table.back().spawnTime;
  if (stage == 4) {
    for (int i = 0; 600 + 900 * i < lastFrame; ++i) table.push_back(Obstacle(i));
  }
  if (stage == 5) {
    for (int i = 0; 1500 + 3000 * i < lastFrame; ++i) table.push_back(Gimmick(i, difficulty));
    for (int i = 0; 900 + 2700 * i < lastFrame; ++i) table.push_back(Centipede(i, difficulty));
  }
  if (stage == 6) {
    // None while the mid-boss comes (the knights on the field are struck
    // down at its arrival).
    for (int i = 0; 1000 + 2300 * i < lastFrame; ++i) {
      const int frame = 1000 + 2300 * i;
      if (frame < 3800 || frame > kMidBossFrame + 300) table.push_back(Knight(i, difficulty));
    }
  }
  std::stable_sort(table.begin(), table.end(),
                   [](const Enemy& a, const Enemy& b) { return a.spawnTime < b.spawnTime; });
  const int tail = EnemyTableTailLength(stage);
  for (int k = tail; k >= 1; --k) {
    Enemy e = IsBossForm(stage, k) ? BossForm(stage, difficulty, FormOf(stage, k))
                                   : ChildTemplate(difficulty, k);
    if (stage == 2) StageTwoTail(difficulty, k, e);
    // Stage 6 ends with its own boss: forms 0, 1, the companion, 2 and 3.
    if (stage == 6 && k >= 9 && k <= 13) e = SixthBossForm(difficulty, SixthBossRole(k));
    if (stage == 5 && IsBossForm(stage, k)) e = FifthBossForm(difficulty, FormOf(stage, k));
    if (stage == 5 && k == tail - kFifthBossBitRecord) e = FifthBossBit(difficulty);
    if (stage == 4 && k == 7) {
      e.kind = 10;  // the mirror heroine
      e.spawnTime = kMirrorFrame;
    }
    if (stage == 4 && k == 14) e.kind = 9;  // the second body
    if (stage == 6 && k == 15) e.spawnTime = kMidBossFrame;
    if (stage == 3) ThirdBossTail(difficulty, k, e);
    if (stage == 4) FourthBossTail(difficulty, k, e);
    if (stage == 5 && k == 1) {
      // The water rising from below the field.
      e.durability = 99999.0f;
      e.startX = 320.0f;
      e.startY = 520.0f;
      e.speed[0] = 0.0f;
      e.bulletCount[0][0] = 0;
    }
    if (k == tail - 1 && stage == 4) {
      // Small crystals shed by the large ones: a moment spreading out while
      // they fade in, then off at their heading.
      e.kind = 4;
      e.size = 4.0f;
      e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
      e.targetX[0] = 180.0f;
      e.speed[0] = Speed(1.5f);
      Change(e, 0, ActionChange::Elapsed, 45.0f, 1);
      Target(e, 1, MoveTarget::Angle, 180.0f);
      e.speed[1] = Speed(2.0f);
      e.bulletCount[0][0] = 0;
    }
    table.push_back(e);
  }
  // Authored in the editor's units; a table file holds them converted, as
  // the editor exports it, and the game reads it as it is.
  for (Enemy& e : table) ConvertToPlayUnits(e);
  return table;
}

std::vector<std::uint8_t> EncodeEnemyTable(std::vector<Enemy>& records) {
  // The writer seeks to every field, so it writes into a stream over a
  // buffer of the table's exact size.
  const long total = EnemyRecordOffset(static_cast<int>(records.size()));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total), 0);
  std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r+");
  if (file == nullptr) return {};
  const auto count = static_cast<std::int32_t>(records.size());
  std::fwrite(&count, 1, sizeof count, file);
  long offset = kEnemyTableCountSize;
  for (Enemy& e : records) offset = WriteEnemyRecord(offset, file, e);
  std::fclose(file);
  return bytes;
}

}  // namespace packtool
