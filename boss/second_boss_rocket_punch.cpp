/*
 * Carries the fist from launch through a single turn to its burst, or back into the boss.
 * Construction marks the heroine's position; Move then updates the path each frame, turns the fist
 * once and checks the mark. Reflect clears hostile, which sends Move down a second branch where
 * only HitBoss can end the flight. Draw is part of the state too: it takes the chargePending flag
 * that Move raises and advances the picture, aura and letter counters.
 */
#include "boss/second_boss_rocket_punch.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "boss/boss_frame.h"
#include "boss/second_boss.h"
#include "boss/second_boss_butterfly.h"
#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/boss_calls.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

constexpr int kTurnFrame = 60;
constexpr float kMarkReach = 10.0f;
constexpr int kFistPictures = 3;
constexpr float kAuraRadius = 62.0f;
constexpr float kLetterLift = 20.0f;
constexpr float kHitCost = 500.0f;
constexpr int kFistChargeChannel = 22;

// The speed-up of the turn by difficulty (held to 1..4).
float TurnBoost(int difficulty) {
  static constexpr float kBoost[4] = {0.1f, 0.3f, 0.5f, 1.0f};
  return kBoost[std::clamp(difficulty, 1, 4) - 1];
}

// Into 0 <= a < turn by one turn either way.
float OneTurn(float a, float turn) {
  // One correction is enough as long as the step added is no more than a turn: 340 + 20 = 360
  // comes back as 0.
  if (a < 0.0f) return a + turn;
  if (a >= turn) return a - turn;
  return a;
}

SecondBoss* FirstSecondBoss() {
  // First() of an empty list would be the sentinel and not a boss, so emptiness is tested before
  // the cast.
  if (g_SecondBossList == nullptr || g_SecondBossList->Empty()) return nullptr;
  return static_cast<SecondBoss*>(g_SecondBossList->First());
}

void SetDestBlend(DeviceContext& device, plat::Blend blend) {
  // Draw may run with no device behind the context; the blend change is then skipped.
  if (plat::GraphicsDevice* d = device.Get()) d->SetDestBlend(blend);
}

// A letter over the fist, `frames` into its show.
void DrawLetter(DeviceContext& device, RenderResources& resources, plat::Texture* letter, float x, float y,
                int frames) {
  float half = 0.0f;
  std::uint32_t colour = 0;
  if (!LetterLook(frames, &half, &colour)) return;
  const float cy = y - kLetterLift;
  DrawQuad(device.Get(), resources.sharedQuad, letter, RectCorners(x - half, x + half, cy - half, cy + half), colour,
           1);
}

}  // namespace

PunchBurst PunchBurstFor(int difficulty) {
  // Rings times butterflies per ring makes 24, 72, 144 and 252 butterflies.
  static constexpr PunchBurst kBursts[4] = {
      {3, 8, 0.1f, 0.0f}, {4, 18, 0.2f, 0.0f}, {6, 24, 0.3f, 0.01f}, {7, 36, 0.5f, 0.03f}};
  return kBursts[std::clamp(difficulty, 1, 4) - 1];
}

RocketPunch::RocketPunch(float px, float py, const BulletSpec (&cells)[2], float offset)
    : EnemyBullet(g_RocketPunchList, px, py) {
  steps[0] = cells[0];
  steps[1] = cells[1];
  angleOffset = offset;
  // The emitter fills step 1 only for a cell that changes.
  burstTemplate = cells[0].change != 0;
  SetUp();
  InitVelocity();
}

RocketPunch::RocketPunch(int index, const BulletSpec* source)
    : EnemyBullet(index, g_RocketPunchList, source[index].originX, source[index].originY, source) {
  burstTemplate = index == 1;
  SetUp();
}

RocketPunch* RocketPunch::FromSpec(const BulletSpec* steps, int index) {
  // A fist has two steps, so another index is refused before a slot is taken.
  if (g_RocketPunchList == nullptr || index < 0 || index > 1) return nullptr;
  void* slot = PoolTake();
  return slot != nullptr ? ::new (slot) RocketPunch(index, steps) : nullptr;
}

void RocketPunch::SetUp() {
  const BulletSpec& start = Current();
  // Size 1 gives a picture 128 pixels wide but a hit box of only 40.
  halfWidth = halfHeight = start.size * 64.0f;
  hitHalfWidth = hitHalfHeight = start.size * 20.0f;
  steps[0].kind = kKindRocketPunch;
  splitFrame = start.splitTime;
  hostile = 1;
  spriteFrame = 0;
  reaimed = 0;
  // The launch mark counts as well: a fist that comes near it bursts before its turn.
  MarkHeroine();
  chargePending = 0;
  chargeAnimFrame = 64;
  auraFrame = 0;
  charged = 0;
  // This starts at the end of the letter's show: the first Draw moves it past 64 and nothing
  // appears.
  counterAnimFrame = 64;
}

int RocketPunch::Move() {
  // The path's own verdict is not taken: a fist is never lost at the edge.
  if (hostile == 0) {
    // A returning fist neither turns nor looks for its mark; only a hit on the boss returns 0.
    Update();
    return HitBoss() != 0 ? 0 : 1;
  }
  Update();
  // The turn sets frame back to 1, so it would reach 60 a second time; reaimed keeps the turn to
  // one.
  if (reaimed == 0 && frame == kTurnFrame) {
    BulletSpec& s = Current();
    // The path is worked out from origin and time, so both restart together, or the fist would
    // jump. Launched from x 400 at 2 pixels a frame, it turns at 400 - 2 * 59 = 282.
    time = 1.0f;
    frame = 1;
    s.originX = x;
    s.originY = y;
    s.acceleration += TurnBoost(g_Difficulty);
    s.moveTarget = kTargetPlayer;
    InitVelocity();
    reaimed = 1;
    chargePending = 1;
    charged = 1;
    // The mark moves with the new aim and then stays, even if she walks on.
    MarkHeroine();
  }
  // This is also checked on the frame of the turn, against the new mark.
  if (ReachedMark() != 0) {
    // The fist's position is added to the origin held in step 1, so an origin of 0, 0 puts the
    // rings on the fist.
    steps[1].originX += x;
    steps[1].originY += y;
    // The burst reads the fist's own steps, so it must come before the 0 that lets the caller
    // delete the fist.
    Burst();
    return 0;
  }
  return 1;
}

void RocketPunch::MarkHeroine() {
  const Point2f heroine = HeroinePosition();
  markX = heroine.x;
  markY = heroine.y;
}

int RocketPunch::ReachedMark() const {
  // The limits are strict: with the mark at x 380, a fist at 390 flies on and one at 388 has
  // arrived.
  return std::fabs(x - markX) < kMarkReach && std::fabs(y - markY) < kMarkReach ? 1 : 0;
}

void RocketPunch::Reflect() {
  // The way back starts from the present position; speed and acceleration stay as they are, with
  // the turn's boost if it was given.
  BulletSpec& s = Current();
  time = 1.0f;
  frame = 1;
  s.originX = x;
  s.originY = y;
  s.moveTarget = kTargetPoint;
  // The last boss of the list is the one aimed at.
  if (g_SecondBossList != nullptr) {
    for (Task* t = g_SecondBossList->First(); t != g_SecondBossList->ActiveSentinel(); t = t->next) {
      const auto* boss = static_cast<const SecondBoss*>(t);
      s.targetX = boss->x;
      s.targetY = boss->y;
    }
  }
  // The new velocity depends on the target, so this follows the loop.
  InitVelocity();
  hostile = 0;
}

int RocketPunch::HitBoss() {
  SecondBoss* boss = FirstSecondBoss();
  if (boss == nullptr) return 0;
  const QuadCorners& q = boss->hitCorners;
  // The boxes are compared first, then the distance between the centres. With half widths of 65
  // and 20 the reach is 85, and exactly 85 still hits.
  const bool box = q.corner[1].x >= x - hitHalfWidth && q.corner[0].x <= x + hitHalfWidth &&
                   q.corner[1].y <= y + hitHalfHeight && q.corner[2].y >= y - hitHalfHeight;
  if (!box) return 0;
  const float dx = x - boss->x;
  const float dy = y - boss->y;
  const float reach = boss->hitHalfWidth + hitHalfWidth;
  if (dx * dx + dy * dy > reach * reach) return 0;
  boss->counterRequest = 1;
  g_ShakeFrames = 10;
  PostRandomBossVoice(10, 3);
  boss->definition->durability -= kHitCost;
  MakeExplosion(boss->spriteCorners, 4, 0);
  // The fist pose ends with the blow.
  boss->rocketMode = 0;
  boss->animCounter = 0;
  return 1;
}

void RocketPunch::Burst() {
  // Leaving before the draw below keeps g_EnemyRandom's sequence unchanged when there is nothing
  // to burst into.
  if (!burstTemplate) return;
  const PunchBurst b = PunchBurstFor(g_Difficulty);
  BulletSpec& ring = steps[1];
  // The first size is set so that the last ring comes to 0.7 whatever the count: four rings run
  // 0.4, 0.5, 0.6, 0.7.
  ring.size = 0.8f - 0.1f * static_cast<float>(b.rings);
  int texture = static_cast<int>(g_EnemyRandom.Next() & 7u);
  const float spacing = 360.0f / static_cast<float>(b.perRing);
  for (int r = 0; r < b.rings; ++r) {
    for (int i = 0; i < b.perRing; ++i) {
      // Each butterfly holds its own copy of the steps, so the template can be turned for the next
      // one.
      ButterflyBullet::FromSpec(steps, 1, texture);
      // The ring keeps its spacing whether or not a butterfly was made.
      for (int p = 0; p < 2; ++p) {
        // The heading is in degrees and the curve's phase in tenths: 18 in a ring makes 20 degrees
        // or 200 tenths. A full ring ends where it began, so the next starts on the same heading.
        if (ring.moveShape[p] == kShapeMeander) {
          ring.targetX = OneTurn(ring.targetX + spacing, 360.0f);
        } else if (ring.moveShape[p] == kShapeCurve) {
          ring.phaseAngle[p] = OneTurn(ring.phaseAngle[p] + spacing * 10.0f, 3600.0f);
        }
      }
    }
    // Each ring is faster than the one before, which draws them apart: from speed 1.0 at
    // difficulty 2 they go 1.0, 1.2, 1.4, 1.6.
    ring.speed += b.speedStep;
    ring.acceleration += b.accelerationStep;
    ring.size += 0.1f;
    texture += 1;
    if (texture > 7) texture = 0;
  }
}

void RocketPunch::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  std::int32_t heading = 0;
  // Without movement there is no heading: picture and aura wait, while the letters below count on.
  if (FlightHeading(x - prevPos.x, y - prevPos.y, &heading)) {
    float angle = static_cast<float>(heading);
    RotatedQuadCorners(x, y, corners, 0.0f, halfWidth, angle);
    // Three pictures of six counts each make a round of 18.
    if (spriteFrame >= 18) spriteFrame = 0;
    plat::Texture* picture = g_BossPartTextures3[std::clamp(spriteFrame / 6, 0, kFistPictures - 1)];
    DrawQuadFlipU(d, resources.sharedQuad, picture, corners, Current().colour, static_cast<float>(heading));
    spriteFrame += g_TimeStep;
    if (charged != 0) {
      float auraAngle = static_cast<float>(heading);
      // The aura is built in the shared g_QuadCorners, which leaves the fist's own corners as they
      // were drawn.
      RotatedQuadCorners(x, y, g_QuadCorners, 0.0f, kAuraRadius, auraAngle);
      DrawQuad(d, resources.sharedQuad, g_ChargeAuraTextures[std::clamp(auraFrame / 5, 0, 7)], g_QuadCorners,
               0xFFFFFFFFu, 0);
      // Eight aura pictures of five counts each make a round of 40.
      auraFrame += g_TimeStep;
      if (auraFrame >= 40) auraFrame = 0;
    }
  }
  SetDestBlend(device, plat::Blend::One);
  // Taking the flag here restarts the letter and asks for the sound once per charge, however long
  // charged stays set.
  if (chargePending != 0) {
    chargeAnimFrame = 0;
    chargePending = 0;
    PostEffectRequest(kFistChargeChannel, 1);
  }
  chargeAnimFrame += g_TimeStep;
  if (charged != 0) DrawLetter(device, resources, g_ChargeLetterTexture, x, y, chargeAnimFrame);
  counterAnimFrame += g_TimeStep;
  // The counter rests at 65, so the letter stays hidden until the counter is set back.
  if (counterAnimFrame > 64) {
    counterAnimFrame = 65;
  } else {
    DrawLetter(device, resources, g_CounterLetterTexture, x, y, counterAnimFrame);
  }
  // Puts back the blend that later drawing expects after the additive letters.
  SetDestBlend(device, plat::Blend::InvSrcAlpha);
}

int MoveRocketPunch(Task* punch) { return static_cast<RocketPunch*>(punch)->Move(); }

// A fist from a bullet's step.
void FireRocketPunchFromStep(BulletSpec* steps, int index) { RocketPunch::FromSpec(steps, index); }
