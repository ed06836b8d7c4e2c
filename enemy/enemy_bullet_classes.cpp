/*
 * Builds, sizes and draws the five enemy bullet classes A to E; the base class moves them.
 * StepsFromCells turns an emitter's cells into a pair of steps, and MakeEmitterBullet builds the
 * class for a kind from such a pair, while MakeStepBullet builds one from a single step of an
 * existing pair. Both take a slot from a pool and make nothing when none is free. Constructors
 * fill the steps first, because sizes, glow and aim are read from them. Drawing also changes
 * state: Draw advances spin and animation, and the glow pass moves its colours and may end the
 * glow.
 */
#include "enemy/enemy_bullet_classes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/anchor.h"
#include "enemy/boss_calls.h"
#include "world/enemy_record.h"
#include "enemy/sound_posts.h"

namespace {

// White at alpha 0x50, 80 of 255. Class E uses it in stage 5 in place of the step's own colour.
constexpr std::uint32_t kClassESquareColour = 0x50FFFFFFu;

// A stage outside 1 to 6 is set up as the nearest one. The Draw methods test the raw g_Stage
// instead.
int ClampedStage() { return std::clamp(g_Stage, 1, 6); }

// The four corners at distance r from (cx, cy), turned by `angle` tenths.
void CornersAround(float cx, float cy, float r, long long angle, QuadCorners& out) {
  // In tenths of a degree with y growing downwards: 225 degrees is top-left, then top-right,
  // bottom-right and bottom-left, the order of the other corner builders. Here r reaches from
  // centre to corner, so a square's half side is about 0.707 r.
  static constexpr int kCornerAngle[4] = {2250, 3150, 450, 1350};
  for (int i = 0; i < 4; ++i) {
    const long long a = angle + kCornerAngle[i];
    out.corner[i] = {cx + r * TableCos(a), cy + r * TableSin(a)};
  }
}

// Here h is half a side, not the distance to a corner: h = 10 around (100, 100) spans 90 to 110
// both ways.
void CentredSquare(float cx, float cy, float h, QuadCorners& out) {
  out.corner[0] = {cx - h, cy - h};
  out.corner[1] = {cx + h, cy - h};
  out.corner[2] = {cx + h, cy + h};
  out.corner[3] = {cx - h, cy + h};
}

// Heading of the last move in whole tenths; false when the bullet stood.
bool MovementHeading(const EnemyBullet& b, float& out) {
  const float dx = b.x - b.prevPos.x;
  const float dy = b.y - b.prevPos.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Without this test a standing bullet would divide by zero below. The caller's value stays
  // untouched.
  if (length == 0.0f) return false;
  // A move straight up, (0, -1), gives 270 degrees and so about 2700; the fraction of a tenth is
  // cut off, not rounded.
  out = static_cast<float>(static_cast<int>(BulletHeadingDegrees(dx / length, dy / length) * 10.0f));
  return true;
}

// The blend mode stays set on the device, so each switch to additive needs a matching call with
// false, or later quads would be drawn additively too.
void Additive(DeviceContext& device, bool on) {
  if (plat::GraphicsDevice* d = device.Get()) d->SetDestBlend(on ? plat::Blend::One : plat::Blend::InvSrcAlpha);
}

void Quad(DeviceContext& device, RenderResources& resources, plat::Texture* texture, const QuadCorners& corners,
          std::uint32_t colour, int mirror) {
  DrawQuad(device.Get(), resources.sharedQuad, texture, corners, colour, mirror);
}

// Rounds to the nearest byte and limits the ends: 0.5 gives 127.5 + 0.5 = 128, and anything from 1
// upwards gives 255.
std::uint8_t ColourByte(float c) {
  if (c >= 1.0f) return 255;
  if (c <= 0.0f) return 0;
  return static_cast<std::uint8_t>(static_cast<int>(c * 255.0f + 0.5f));
}

// Tables indexed by this need five entries; entry 0 is never read, because the lowest result is 1.
int DifficultyIndex() { return std::clamp(g_Difficulty, 1, 4); }

// Common tail of every constructor: sizes from the start step.
void ApplySizes(EnemyBullet& b, int kind, bool fromStep) {
  // Reads the current step's size, so the steps have to be filled before this runs. The hit box is
  // separate from the drawn half size and smaller for nearly all kinds.
  const BulletSizes sizes = SizesFor(kind, g_Stage, fromStep, b.Current().size);
  b.halfWidth = b.halfHeight = sizes.half;
  b.hitHalfWidth = b.hitHalfHeight = sizes.hitHalf;
}

// The full constructors' copy of the emitter's steps.
void TakeCells(EnemyBullet& b, const BulletSpec (&cells)[2], float emitterAngle) {
  // Comes before SetUp and InitVelocity in the constructors, which work from these steps. The
  // split clock starts from step 0 alone.
  b.steps[0] = cells[0];
  b.steps[1] = cells[1];
  b.angleOffset = emitterAngle;
  b.splitFrame = b.steps[0].splitTime;
}

// An object of T on a free slot of its pool; null when none is free.
template <class T, class... Args>
T* Build(Args&&... args) {
  // The object is constructed in place in the pool's memory, so there is no heap allocation and a
  // full pool simply yields no bullet.
  void* slot = T::PoolTake();
  return slot ? new (slot) T(std::forward<Args>(args)...) : nullptr;
}

// A class-B bullet runs in its own list but its slot is class A's.
void LinkIntoListB(Task* bullet) {
  // The base constructor was given class A's list, so the node is moved from there to the end of
  // list B, beside its sentinel.
  Task* sentinel = g_EBulletTypeBList->ActiveSentinel();
  TaskList::MoveNode(sentinel, sentinel->previous, bullet);
}

}  // namespace

// --- Sizes and glow.

BulletSizes SizesFor(int kind, int stage, bool fromStep, float s) {
  // Each result is the drawn half size, then the hit half size, both scaled by s. An unknown kind
  // gets zero for both.
  stage = std::clamp(stage, 1, 6);
  switch (kind) {
    case 0:
      return {16.0f * s, 4.0f * s};
    case 1:
      return {64.0f * s, 15.0f * s};
    case 2:
      if (stage == 2 || stage == 6) return {32.0f * s, 16.0f * s};
      return {16.0f * s, 5.0f * s};
    case 3:
      // Emitter bullets are far larger here than those made from a step: with s = 0.5 they get 48
      // and 26.5, against 8 and 3.75.
      if (stage == 4) return fromStep ? BulletSizes{16.0f * s, 7.5f * s} : BulletSizes{96.0f * s, 53.0f * s};
      if (stage == 6) return {16.0f * s, 5.0f * s};
      return {16.0f * s, 7.5f * s};
    case 4:
      if (stage == 1 || stage == 6) return {128.0f * s, 20.0f * s};
      if (stage == 4) return fromStep ? BulletSizes{16.0f * s, 10.0f * s} : BulletSizes{32.0f * s, 14.0f * s};
      if (stage == 5) return {16.0f * s, 16.0f * s};
      return {16.0f * s, 10.0f * s};
    default:
      return {};
  }
}

// Picks a glow class from what the start step can still do, then loads that class's first colour.
// DrawGlowPass later pulses the colour and changes the class as those abilities run out.
void SetUpGlow(BulletGlow& glow, const BulletSpec& start, GlowFamily family) {
  struct Row {
    float emitter[4];
    float step[4];
  };
  // Indexed by glow class, as red, green, blue, alpha; row 0 means no glow. The two families
  // differ in the starting red and, in class 1, the blue.
  static constexpr Row kRows[6] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{0.5f, 0.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.4f, 0.5f}},
      {{0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f, 0.5f}},
      {{0.5f, 0.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.0f, 0.5f}},
      {{0.5f, 0.5f, 0.0f, 0.5f}, {1.0f, 0.5f, 0.0f, 0.5f}},
      {{0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f, 0.5f}},
  };
  const bool splitsOrChanges = start.splitMode != kSplitOff || start.change != 0;
  int c = 0;
  // The first match wins, so the order is a priority. A step with vanish 0, change 1 and three
  // bounces gets class 3, and its bounces never show as class 4.
  if (start.vanish != 0 && splitsOrChanges) c = 1;
  else if (start.vanish != 0) c = 2;
  else if (splitsOrChanges) c = 3;
  else if (start.reflectCount != 0) c = 4;
  else if (start.warpCount != 0) c = 5;
  glow.glowStep = 0.01f;
  glow.glowClass = c;
  const float* colours = family == GlowFamily::Emitter ? kRows[c].emitter : kRows[c].step;
  glow.glowRed = colours[0];
  glow.glowGreen = colours[1];
  glow.glowBlue = colours[2];
  glow.glowAlpha = colours[3];
}

// Works in two stages: the first switch moves the channels its class uses, the second picks how
// often the quad is drawn and retires a glow whose reason is used up. Passing the current step,
// not the start step, is what makes the glow follow the counters.
void DrawGlowPass(BulletGlow& g, const BulletSpec& current, const QuadCorners& square, bool classB,
                  DeviceContext& device, RenderResources& resources) {
  if (g_QualityLevel >= 2) return;
  // The pulse stands still while time is stopped, but the glow is still drawn.
  if (g_TimeStep != 0) {
    const float d = g.glowStep;
    switch (g.glowClass) {
      case 1:
        g.glowAlpha += d;
        g.glowRed += d;
        g.glowBlue += d;
        break;
      case 2:
        g.glowAlpha += d;
        g.glowBlue += d;
        break;
      case 3:
        g.glowAlpha += d;
        g.glowRed += d;
        break;
      case 4:
        g.glowAlpha += d;
        g.glowRed += d;
        g.glowGreen += d;
        break;
      case 5:
        g.glowAlpha += d;
        g.glowRed += d;
        g.glowGreen += d;
        g.glowBlue += d;
        break;
      default:
        break;
    }
  }
  int count = 0;
  // No splits left and no step change to come.
  const bool spent = current.splitRepeat == 0 && current.change == 0;
  switch (g.glowClass) {
    case 1:
      count = 3;
      // Only the vanish part remains, so the glow turns into class 2. Red is cleared because class
      // 2 no longer moves it and it would otherwise stay at its last value. This draw still
      // repeats 3 times, the next one 5.
      if (spent) {
        g.glowRed = 0.0f;
        g.glowClass = 2;
      }
      break;
    case 2:
      count = 5;
      break;
    case 3:
      if (spent) return;
      count = 3;
      break;
    case 4:
      // The last bounce is used up: class 0 ends the glow, as later calls leave through the
      // default case.
      if (current.reflectCount == 0) {
        g.glowClass = 0;
        return;
      }
      count = classB ? 2 : 1;
      break;
    case 5:
      if (current.warpCount == 0) {
        g.glowClass = 0;
        return;
      }
      count = classB ? 2 : 1;
      break;
    default:
      return;
  }
  // Turns the pulse around. From 0.5 the alpha climbs by 0.01 a draw to about 0.8, some 30 draws,
  // then falls until it is just under 0.5. The other moving channels share this step and turn with
  // it.
  if (g.glowAlpha >= 0.8f || g.glowAlpha < 0.5f) g.glowStep = -g.glowStep;
  // The shared corner buffer is overwritten here, so nothing may rely on its contents across a
  // glow pass.
  g_QuadCorners = square;
  DrawQuadRepeated(device.Get(), resources.sharedQuad, g_AuraTexture, g_QuadCorners,
                   PackArgb(g.glowRed, g.glowGreen, g.glowBlue, g.glowAlpha), 0, count);
}

// --- Steps from an emitter's cells.

void StepsFromCells(const Enemy& e, int a, int c, std::int32_t serial, BulletSpec (&out)[2]) {
  // Copies one cell's columns into a step, narrowing several to the step's smaller types. The
  // change fields are left out, because they tie the two cells together and are set at the end.
  auto fill = [&](int cell, BulletSpec& s) {
    s.kind = static_cast<std::uint8_t>(e.bulletKind[a][cell]);
    s.originX = e.fireX[a][cell];
    s.originY = e.fireY[a][cell];
    s.attack = e.bulletAttack[a][cell];
    s.speed = e.bulletSpeed[a][cell];
    s.acceleration = e.bulletAcceleration[a][cell];
    s.speedLimit = e.bulletSpeedLimit[a][cell];
    for (int j = 0; j < 2; ++j) {
      s.moveShape[j] = static_cast<std::uint8_t>(e.bulletMoveShape[a][cell][j]);
      s.longRadius[j] = e.bulletLongRadius[a][cell][j];
      s.shortRadius[j] = e.bulletShortRadius[a][cell][j];
      s.phaseAngle[j] = e.bulletPhaseAngle[a][cell][j];
      s.counterClockwise[j] = static_cast<std::uint32_t>(e.bulletCounterClockwise[a][cell][j]);
    }
    s.roam = e.bulletRoam[a][cell];
    s.moveTarget = static_cast<std::uint8_t>(e.bulletMoveTarget[a][cell]);
    s.targetX = e.bulletTargetX[a][cell];
    s.targetY = e.bulletTargetY[a][cell];
    s.splitMode = static_cast<std::uint8_t>(e.splitMode[a][cell]);
    s.splitTime = e.splitTime[a][cell];
    s.splitAngle = e.splitAngle[a][cell];
    s.splitCount = e.splitCount[a][cell];
    s.splitRepeat = static_cast<std::uint16_t>(e.splitRepeat[a][cell]);
    s.gravity = e.gravity[a][cell];
    s.size = e.bulletSize[a][cell];
    s.colour = static_cast<std::uint32_t>(e.bulletColour[a][cell]);
    s.vanish = static_cast<std::uint32_t>(e.vanish[a][cell]);
    s.warpCount = static_cast<std::uint8_t>(e.warpCount[a][cell]);
    s.reflectCount = static_cast<std::uint8_t>(e.reflectCount[a][cell]);
    s.vortex = e.vortex[a][cell];
    s.ownerSerial = serial;
  };
  // Both steps are cleared first, so that step 1 stays all zero when the cell has no change.
  out[0] = BulletSpec{};
  out[1] = BulletSpec{};
  fill(c, out[0]);
  if (e.change[a][c] != 0) fill(c + 1, out[1]);
  // Step 1 gets no change of its own, so a bullet changes at most once. Its changeFrame is the
  // next cell's fire time: 120 there means the change comes at frame 120. That cell is read even
  // without a change, so c + 1 must be a valid column.
  out[0].change = static_cast<std::uint32_t>(e.change[a][c]);
  out[1].change = 0;
  out[1].changeFrame = e.fireTime[a][c + 1];
}

// --- Class A.

EBulletTypeA::EBulletTypeA(float px, float py, const BulletSpec (&cells)[2], float emitterAngle)
    : EnemyBullet(g_EBulletTypeAList, px, py) {
  // The order matters: SetUp needs the step's size, and the aim needs the step's target and the
  // angle offset.
  TakeCells(*this, cells, emitterAngle);
  SetUp(false);
  InitVelocity();
}

// The position is the origin of the chosen step. The base constructor copies that step and aims
// it, so InitVelocity is not called again here.
EBulletTypeA::EBulletTypeA(FromStep from)
    : EnemyBullet(from.index, g_EBulletTypeAList, from.source[from.index].originX, from.source[from.index].originY,
                  from.source) {
  SetUp(true);
}

void EBulletTypeA::SetUp(bool fromStep) {
  ApplySizes(*this, 0, fromStep);
  // Wider than the half size to leave room for the turning square: size 1 gives a half size of 16
  // and a radius of 25.6.
  spinRadius = 1.6f * halfWidth;
  // A class-A bullet made from a step never glows.
  if (!fromStep && g_QualityLevel < 2) SetUpGlow(*this, Current(), GlowFamily::Emitter);
  spinAngle = 0.0f;
  spinStep = 100;
}

EBulletTypeA* EBulletTypeA::FromSpec(int index, const BulletSpec* source) {
  return Build<EBulletTypeA>(FromStep{index, source});
}

void EBulletTypeA::Draw(DeviceContext& device, RenderResources& resources) {
  // At lower quality the corners are drawn as they stand, without spin.
  if (g_QualityLevel < 2) RotatedQuadCorners(x, y, corners, static_cast<float>(spinStep), spinRadius, spinAngle);
  Quad(device, resources, g_BulletTextureA, corners, Current().colour, 1);
}

void EBulletTypeA::DrawGlow(DeviceContext& device, RenderResources& resources) {
  QuadCorners square;
  // About 1.07 times halfWidth, since spinRadius is 1.6 times it: for size 1 the glow's half side
  // is 17.07 against 16.
  CentredSquare(x, y, spinRadius * 2.0f / 3.0f, square);
  DrawGlowPass(*this, Current(), square, false, device, resources);
}

// --- Class B.

EBulletTypeB::EBulletTypeB(float px, float py, const BulletSpec (&cells)[2], float emitterAngle)
    : EnemyBullet(g_EBulletTypeAList, px, py) {
  LinkIntoListB(this);
  TakeCells(*this, cells, emitterAngle);
  SetUp(false);
  InitVelocity();
}

EBulletTypeB::EBulletTypeB(FromStep from)
    : EnemyBullet(from.index, g_EBulletTypeAList, from.source[from.index].originX, from.source[from.index].originY,
                  from.source) {
  LinkIntoListB(this);
  SetUp(true);
}

void EBulletTypeB::SetUp(bool fromStep) {
  ApplySizes(*this, 1, fromStep);
  if (g_QualityLevel < 2) SetUpGlow(*this, Current(), fromStep ? GlowFamily::Step : GlowFamily::Emitter);
  animFrame = 0;
  animRising = 1;
}

EBulletTypeB* EBulletTypeB::FromSpec(int index, const BulletSpec* source) {
  return Build<EBulletTypeB>(FromStep{index, source});
}

void EBulletTypeB::Draw(DeviceContext& device, RenderResources& resources) {
  // Frames 0 to 69 show pictures 0 to 6, ten frames each. The clamp catches an overshoot, as a
  // larger time step can carry the frame to 70 or below 0.
  const int picture = std::clamp(animFrame / 10, 0, 6);
  Quad(device, resources, g_BulletTexturesB[picture], corners, Current().colour, 1);
  if (g_TimeStep != 0) {
    // Advances after drawing and runs back and forth instead of wrapping, so the pictures go 0 to
    // 6 and back to 0.
    animFrame += animRising ? g_TimeStep : -g_TimeStep;
    if (animFrame >= 69) animRising = 0;
    if (animFrame <= 0) animRising = 1;
  }
}

void EBulletTypeB::DrawGlow(DeviceContext& device, RenderResources& resources) {
  // The bullet's own square, a quarter of its half size inside each side.
  const float inset = halfWidth / 4.0f;
  // Works on a copy, so the bullet's own corners stay as they are. For size 1 the half side
  // shrinks from 64 to 48.
  QuadCorners square = corners;
  square.corner[0].x += inset;
  square.corner[0].y += inset;
  square.corner[1].x -= inset;
  square.corner[1].y += inset;
  square.corner[2].x -= inset;
  square.corner[2].y -= inset;
  square.corner[3].x += inset;
  square.corner[3].y -= inset;
  DrawGlowPass(*this, Current(), square, true, device, resources);
}

// --- Class C.

EBulletTypeC::EBulletTypeC(float px, float py, const BulletSpec (&cells)[2], float emitterAngle)
    : EnemyBullet(g_EBulletTypeCList, px, py) {
  TakeCells(*this, cells, emitterAngle);
  SetUp(false);
  // Posted only for bullets fired by an emitter; those made from a step stay silent on this
  // channel.
  if (g_Stage == 2 || g_Stage == 6) PostEffectRequest(kChannelFireBall, 1);
  InitVelocity();
}

EBulletTypeC::EBulletTypeC(FromStep from)
    : EnemyBullet(from.index, g_EBulletTypeCList, from.source[from.index].originX, from.source[from.index].originY,
                  from.source) {
  SetUp(true);
}

void EBulletTypeC::SetUp(bool fromStep) {
  ApplySizes(*this, 2, fromStep);
  if (g_Stage == 2 || g_Stage == 6) {
    pulse = 0;
    pulseStep = 1;
  }
  if (g_QualityLevel < 2) SetUpGlow(*this, Current(), fromStep ? GlowFamily::Step : GlowFamily::Emitter);
  spinAngle = 0.0f;
}

EBulletTypeC* EBulletTypeC::FromSpec(int index, const BulletSpec* source) {
  return Build<EBulletTypeC>(FromStep{index, source});
}

// The stage picks the look: a spinning square in stage 1, a pulsing fire ball in 2 and 6, and a
// picture turned along its travel in 3 to 5.
void EBulletTypeC::Draw(DeviceContext& device, RenderResources& resources) {
  const int stage = g_Stage;
  if (stage == 1) {
    if (g_TimeStep != 0) RotatedQuadCorners(x, y, corners, 100.0f, halfWidth, spinAngle);
    else RotatedQuadCornersOffset(x, y, corners, spinAngle, 100.0f, halfWidth);
    Quad(device, resources, g_BulletTextureC, corners, Current().colour, 1);
  } else if (stage == 2 || stage == 6) {
    // A fire ball: a grey body and a white additive core that dim together.
    RotatedQuadCorners(x, y, corners, static_cast<float>(g_TimeStep * 10), halfWidth, spinAngle);
    const float f = static_cast<float>(pulse);
    // The body goes from byte 128 at pulse 0 to 96 at pulse 50, the core from 255 to 191.
    const std::uint32_t g = ColourByte(0.5f - 0.0025f * f);
    const std::uint32_t c = ColourByte(1.0f - 0.005f * f);
    if (g_TimeStep != 0) {
      pulse += pulseStep;
      // Keeps the pulse between 0 and 50: it turns at 50, counts down to 0 and turns again.
      if (pulse >= 50 || pulse <= 0) pulseStep = -pulseStep;
    }
    // The same byte goes into red, green and blue, which makes it grey. The step's colour is not
    // used for a fire ball.
    Quad(device, resources, g_BulletTextureC, corners, 0x80000000u | g << 16 | g << 8 | g, 1);
    Additive(device, true);
    Quad(device, resources, g_BulletTextureC, corners, 0xE5000000u | c << 16 | c << 8 | c, 1);
    Additive(device, false);
  } else if (stage >= 3 && stage <= 5) {
    const float dx = x - prevPos.x;
    const float dy = y - prevPos.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A bullet that did not move has no direction to face and is not drawn this time.
    if (length == 0.0f) return;
    // Unlike acos, atan2 gives negative angles for upward moves: straight up is -900 tenths, hence
    // the wrap into one turn.
    spinAngle = WrapTenths(std::atan2(dy / length, dx / length) * 57.2957763671875f * 10.0f);
    RotatedQuadCorners(x, y, corners, 0.0f, halfWidth, spinAngle);
    Quad(device, resources, g_BulletTextureC, corners, Current().colour, 1);
  }
}

void EBulletTypeC::DrawGlow(DeviceContext& device, RenderResources& resources) {
  const int stage = g_Stage;
  float factor = 4.0f / 5.0f;
  if (stage == 1) factor = 2.0f / 3.0f;
  else if (stage == 2 || stage == 6) factor = 3.0f / 4.0f;
  QuadCorners square;
  CentredSquare(x, y, halfWidth * factor, square);
  DrawGlowPass(*this, Current(), square, false, device, resources);
}

// --- Class D.

EBulletTypeD::EBulletTypeD(float px, float py, const BulletSpec (&cells)[2], float emitterAngle)
    : EnemyBullet(g_EBulletTypeDList, px, py) {
  TakeCells(*this, cells, emitterAngle);
  SetUp(false);
  InitVelocity();
}

EBulletTypeD::EBulletTypeD(FromStep from)
    : EnemyBullet(from.index, g_EBulletTypeDList, from.source[from.index].originX, from.source[from.index].originY,
                  from.source) {
  SetUp(true);
}

void EBulletTypeD::SetUp(bool fromStep) {
  ApplySizes(*this, 3, fromStep);
  if (g_QualityLevel < 2) SetUpGlow(*this, Current(), fromStep ? GlowFamily::Step : GlowFamily::Emitter);
  heading = 0.0f;
  spinAngle = 0;
}

EBulletTypeD* EBulletTypeD::FromSpec(int index, const BulletSpec* source) {
  return Build<EBulletTypeD>(FromStep{index, source});
}

void EBulletTypeD::Draw(DeviceContext& device, RenderResources& resources) {
  const int stage = g_Stage;
  if (stage >= 1 && stage <= 5) {
    if (g_TimeStep != 0) {
      // Ten degrees a draw whatever the size of the time step, so a full turn takes 36 draws.
      spinAngle += 100;
      if (spinAngle >= 3600) spinAngle -= 3600;
    }
    // halfWidth is the distance to a corner here, so the drawn square's half side is only about
    // 0.707 of it.
    CornersAround(x, y, halfWidth, spinAngle, corners);
    Quad(device, resources, g_BulletTextureD, corners, Current().colour, 1);
  } else if (stage == 6) {
    if (!MovementHeading(*this, heading)) return;
    RotatedQuadCorners(x, y, corners, 0.0f, halfWidth, heading);
    Quad(device, resources, g_BulletTextureD, corners, Current().colour, 1);
  }
}

void EBulletTypeD::DrawGlow(DeviceContext& device, RenderResources& resources) {
  QuadCorners square;
  CentredSquare(x, y, halfWidth * 2.0f / 3.0f, square);
  DrawGlowPass(*this, Current(), square, false, device, resources);
}

// --- Class E.

EBulletTypeE::EBulletTypeE(float px, float py, const BulletSpec (&cells)[2], float emitterAngle, int laneNumber)
    : EnemyBullet(g_EBulletTypeEList, px, py) {
  TakeCells(*this, cells, emitterAngle);
  SetUp(false);
  // The lane matters later, in ReenterThroughAnchor, where it selects the entry point and the
  // angle offset.
  lane = laneNumber;
  InitVelocity();
}

EBulletTypeE::EBulletTypeE(FromStep from)
    : EnemyBullet(from.index, g_EBulletTypeEList, from.source[from.index].originX, from.source[from.index].originY,
                  from.source) {
  SetUp(true);
  lane = 0;
}

void EBulletTypeE::SetUp(bool fromStep) {
  ApplySizes(*this, 4, fromStep);
  const int stage = ClampedStage();
  if (stage == 2 || stage == 3) {
    // By difficulty 1 to 4 the bullet may re-enter 1, 2, 2 or 3 times.
    static constexpr int kWarps[5] = {0, 1, 2, 2, 3};
    warpsLeft = kWarps[DifficultyIndex()];
    pulse = 0.0f;
    // Starting values for PulseGlow, which keeps the four channels equal.
    glowRed = glowGreen = glowBlue = glowAlpha = 0.5f;
  } else if (stage == 5) {
    spinRadius = 1.6f * halfWidth;
  }
  // Class 0 makes DrawGlowPass draw nothing, so only stages 4 and 5 can have an ordinary glow.
  // They use the emitter colours even for a bullet made from a step.
  glowClass = 0;
  if ((stage == 4 || stage == 5) && g_QualityLevel < 2) SetUpGlow(*this, Current(), GlowFamily::Emitter);
  spinAngle = 0.0f;
  heading = 0;
  travelHeading = 0.0f;
  animFrame = 0;
  animRising = 0;
}

EBulletTypeE* EBulletTypeE::FromSpec(int index, const BulletSpec* source) {
  return Build<EBulletTypeE>(FromStep{index, source});
}

void EBulletTypeE::Draw(DeviceContext& device, RenderResources& resources) {
  const int stage = g_Stage;
  if (stage == 1 || stage == 6) {
    // A sword stroke: ten pictures once, then 4 to 9 over and over.
    if (animFrame == 50) animFrame = 20;
    const float v = steps[0].speed + steps[0].acceleration * static_cast<float>(frame);
    const float vx = v * dirX;
    const float vy = v * dirY;
    // Only the sign of vy counts, to tell the upper half turn from the lower, so it need not be
    // normalised. When either component is zero the previous heading is kept.
    if (vx != 0.0f && vy != 0.0f) heading = static_cast<int>(BulletHeadingDegrees(dirX, vy) * 10.0f);
    heading = WrapAngle(heading);
    CornersAround(x, y, halfWidth, heading, corners);
    Additive(device, true);
    Quad(device, resources, g_BossPartTextures3[std::clamp(animFrame / 5, 0, 9)], corners, Current().colour, 0);
    Additive(device, false);
    animFrame += g_TimeStep;
  } else if (stage == 3) {
    // A chain link follows its travel; in step 1 it keeps the last heading.
    float moved = 0.0f;
    if (step == 0 && MovementHeading(*this, moved)) travelHeading = moved;
    // A copy is handed over so that the call cannot alter travelHeading, which PulseGlow reads as
    // well.
    float angle = travelHeading;
    RotatedQuadCorners(x, y, corners, 0.0f, halfWidth, angle);
    Quad(device, resources, g_BossPartTextures1[0], corners, Current().colour, 0);
  } else if (stage == 4) {
    RotatedQuadCorners(x, y, corners, static_cast<float>(g_TimeStep * 10), halfWidth, spinAngle);
    Quad(device, resources, g_BossPartTextures3[0], corners, Current().colour, 0);
  } else if (stage == 5) {
    if (g_QualityLevel < 2) {
      RotatedQuadCorners(x, y, corners, static_cast<float>(heading), spinRadius, spinAngle);
    }
    Quad(device, resources, g_BulletTextureA, corners, kClassESquareColour, 1);
  }
}

void EBulletTypeE::DrawGlow(DeviceContext& device, RenderResources& resources) {
  const int stage = g_Stage;
  float factor = 5.0f / 6.0f;
  if (stage == 1) factor = 2.0f / 3.0f;
  else if (stage == 2) factor = 3.0f / 4.0f;
  else if (stage == 3) factor = 4.0f / 5.0f;
  QuadCorners square;
  CentredSquare(x, y, halfWidth * factor, square);
  DrawGlowPass(*this, Current(), square, false, device, resources);
}

// An extra halo for the chain link, drawn only once the bullet runs step 1. Its square grows by 0
// to 14 beyond the link and then starts over, while the brightness climbs from 0.5 to 1 in about
// 50 calls and drops back.
void EBulletTypeE::PulseGlow(DeviceContext& device, RenderResources& resources) {
  if (g_QualityLevel >= 2 || step == 0) return;
  pulse += 1.0f;
  if (pulse >= 15.0f) pulse = 0.0f;
  glowAlpha += 0.01f;
  glowRed += 0.01f;
  glowGreen += 0.01f;
  glowBlue += 0.01f;
  if (glowAlpha >= 1.0f) glowAlpha = glowRed = glowGreen = glowBlue = 0.5f;
  float angle = travelHeading;
  RotatedQuadCorners(x, y, g_QuadCorners, 0.0f, halfWidth + pulse, angle);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, g_BossPartTextures1[0], g_QuadCorners,
                   PackArgb(glowRed, glowGreen, glowBlue, glowAlpha), 0, 2);
}

// Returns 1 when the bullet may go on and 0 when it has no way back in. Other stages are left
// alone. In stage 3 a missing boss gives 0 even for a bullet inside the field.
int EBulletTypeE::ReenterThroughAnchor() {
  if (g_Stage != 3) return 1;
  EnemyTask* boss = FirstThirdBoss();
  if (!boss) return 0;
  // A margin of 50 around a field of 0 to 639 by 0 to 479, so the right limit is 689 and the
  // bottom one 529.
  const bool out = x >= 689.0f || x <= -50.0f || y >= 529.0f || y <= -50.0f;
  if (!out) return 1;
  if (warpsLeft == 0 || BossForm(boss) == 1) return 0;
  Point2f entry;
  // The lookup uses the count before it is lowered, so successive re-entries can get different
  // points. When it finds none, the bullet keeps its place outside and is only aimed back in.
  if (AnchorWarpPoint(lane, warpsLeft, &entry)) {
    x = entry.x;
    y = entry.y;
  }
  // The new aim goes into the step the bullet runs, so that it takes effect
  // in step 1 too.
  BulletSpec& s = Current();
  s.moveTarget = kTargetAngle;
  // Aims away from the edge it is at, with 90 degrees pointing down: an entry at (320, -10) gets
  // 90, one at (320, 500) gets 270. The sides are tested first, so a corner entry moves sideways.
  if (x < 0.0f) s.targetX = 0.0f;
  else if (x > 639.0f) s.targetX = 180.0f;
  else if (y < 479.0f) s.targetX = 90.0f;
  else s.targetX = 270.0f;
  // Fans the lanes out by 20 each: lane 3 gets 60, lane 0 none.
  angleOffset = static_cast<float>(lane * 20);
  // The path is computed from the origin and the path time, so both restart together; with the old
  // values the next update would throw the bullet back onto its former path.
  s.originX = x;
  s.originY = y;
  frame = 1;
  time = 1.0f;
  // Has to follow the new target and angle offset, since the heading is worked out from them.
  InitVelocity();
  warpsLeft -= 1;
  return 1;
}

// --- Makers.

void MakeEmitterBullet(int kind, float px, float py, const BulletSpec (&cells)[2], float emitterAngle, int lane) {
  switch (kind) {
    case 0:
      Build<EBulletTypeA>(px, py, cells, emitterAngle);
      break;
    case 1:
      Build<EBulletTypeB>(px, py, cells, emitterAngle);
      break;
    case 2:
      Build<EBulletTypeC>(px, py, cells, emitterAngle);
      break;
    case 3:
      Build<EBulletTypeD>(px, py, cells, emitterAngle);
      break;
    case 4:
      Build<EBulletTypeE>(px, py, cells, emitterAngle, lane);
      break;
    default:
      break;
  }
}

// The index selects which of the source's steps is copied and also where the bullet appears, at
// that step's origin. The class follows the kind argument, not the kind stored in the step.
void MakeStepBullet(int kind, int index, const BulletSpec* source) {
  switch (kind) {
    case 0:
      EBulletTypeA::FromSpec(index, source);
      break;
    case 1:
      EBulletTypeB::FromSpec(index, source);
      break;
    case 2:
      EBulletTypeC::FromSpec(index, source);
      break;
    case 3:
      EBulletTypeD::FromSpec(index, source);
      break;
    case 4:
      EBulletTypeE::FromSpec(index, source);
      break;
    default:
      break;
  }
}
