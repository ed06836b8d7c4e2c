/*
 * Drives the cone through charge, strike and fade, and builds the beams that a strike leaves
 * behind. While state is 2, Update widens the cone, steers it and rebuilds its four corners; in
 * state 4 Update leaves them alone, so HitTest strikes with the shape of the last charging frame
 * and then sets state 5. HitList only raises hitFlag; the next Fade reads it, makes the sound
 * requests and clears it. Fade ends by calling Init, which makes the cone ready for another
 * charge.
 */
#include "player/pss_circle_thorez.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/centipede.h"
#include "enemy/enemy_task.h"
#include "player/list_walk.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/player_date.h"
#include "world/stage_state.h"

PSSCircleThorez::PSSCircleThorez(const float* ax, const float* ay, float subPower, float subSpan, float subRate)
    : PlayerSubShot(g_PSSCircleThorezList, ax, ay, subPower, subSpan, subRate) {
  Init();
}

void PSSCircleThorez::Init() {
  coneLength = 1000.0f;
  coneHalfWidth = 0.0f;
  spriteCorners = PointCorners(AnchorX(), AnchorY());
  state = 0;
  // Draw does not look at the state, so the alpha of 0 is what keeps a resting cone from showing.
  colour = {0.2f, 0.0f, 0.6f, 0.0f};
  hitFlag = 0;
}

int PSSCircleThorez::Update() {
  if (state == 5) {
    Fade();
  } else if (state == 2) {
    Charge();
  }
  return 1;
}

void PSSCircleThorez::Fade() {
  if (hitFlag != 0) {
    // The draw gives clip 3, 4 or 5. It is made only after a hit, so a miss leaves the random
    // sequence where it was.
    const int clip = 3 + static_cast<int>(g_Random.Next() % 3u);
    PostVoiceRequest(kHeroineVoiceChannel, 2, clip);
    PostEffectRequest(4, 1);
    hitFlag = 0;
    if (colour.alpha > 0.9f) colour = {0.7f, 0.7f, 0.4f, 0.35f};
  }
  // From the pale 0.35 this takes nine frames: eight leave 0.03 and the ninth goes below 0.
  colour.alpha -= 0.04f;
  if (colour.alpha <= 0.0f) {
    state = 0;
    Init();
  }
}

void PSSCircleThorez::Charge() {
  // The width is tested before the step, so it can end up to one step past the span: with span 400
  // and rate 4 it stops at 404.
  if (coneHalfWidth <= span) coneHalfWidth += rate;
  const float half = span * 0.5f;
  if (coneHalfWidth <= half) {
    // The gain is scaled so that alpha would reach 0.305 just as the width reaches half the span.
    // With span 400 and rate 4 it is 0.0061 a frame: 0.2989 after 49 frames, then 0.305 on the
    // 50th, which sets off the flash.
    colour.alpha += 0.305f * rate / half;
    // A white flash just before the cone is wide enough to strike.
    if (colour.alpha > 0.3f) colour = {1.0f, 1.0f, 1.0f, 1.0f};
  } else {
    colour = {0.7f, 0.7f, 0.4f, 0.35f};
  }
  // Steering comes before the corners are built, so they already show this frame's turn.
  if (g_DirectionFlags != nullptr) coneAngle = SteerCone(coneAngle, *g_DirectionFlags);
  const long long i = static_cast<long long>(coneAngle);
  const double c = TableCos(i);
  const double s = TableSin(i);
  const double ax = AnchorX();
  const double ay = AnchorY();
  const double length = coneLength;
  const double w = coneHalfWidth;
  spriteCorners.corner[0] = {static_cast<float>(ax), static_cast<float>(ay)};
  spriteCorners.corner[3] = spriteCorners.corner[0];
  // Corners 1 and 2 lie at the far end, one half width to either side. At angle 0 they are (ax +
  // 1000, ay - w) and (ax + 1000, ay + w). This order runs clockwise on the screen, which
  // PointInsideEdges depends on.
  spriteCorners.corner[1] = {static_cast<float>(ax + c * length + s * w), static_cast<float>(ay + s * length - c * w)};
  spriteCorners.corner[2] = {static_cast<float>(ax + c * length - s * w), static_cast<float>(ay + s * length + c * w)};
}

float SteerCone(float angle, const DirectionFlags& keys) {
  int target = 0;
  // Diagonals are tested before single keys, or they could never be chosen. Among opposite keys up
  // beats down and left beats right.
  if (keys.up != 0 && keys.left != 0) {
    target = 450;
  } else if (keys.up != 0 && keys.right != 0) {
    target = 1350;
  } else if (keys.down != 0 && keys.left != 0) {
    target = 3150;
  } else if (keys.down != 0 && keys.right != 0) {
    target = 2250;
  } else if (keys.up != 0) {
    target = 900;
  } else if (keys.down != 0) {
    target = 2700;
  } else if (keys.left != 0) {
    target = 0;
  } else if (keys.right != 0) {
    target = 1800;
  } else {
    return angle;
  }
  const float t = static_cast<float>(target);
  if (angle == t) return angle;
  // The shorter way round: down when the angle lies within the half turn
  // above the target, else up.
  const bool down = target < 1800 ? (t < angle && angle < t + 1800.0f) : !(t - 1800.0f < angle && angle < t);
  // An angle exactly opposite the target is a tie: it goes up for targets below 1800 (1800 towards
  // 0 gives 1840) and down for the others (0 towards 1800 gives 3560).
  if (down) {
    angle -= 40.0f;
    // A step that passes the target by less than 40 lands on it, which stops the cone from
    // swinging to and fro: 920 towards 900 gives 880, then 900.
    if (t - 40.0f < angle && angle < t) angle = t;
  } else {
    angle += 40.0f;
    if (t < angle && angle < t + 40.0f) angle = t;
  }
  if (angle >= 3600.0f) {
    angle -= 3600.0f;
  } else if (angle < 0.0f) {
    angle += 3600.0f;
  }
  return angle;
}

bool PointInsideEdges(Point2f p, const QuadCorners& quad) {
  for (int k = 0; k < 4; ++k) {
    const Point2f a = quad.corner[k];
    const Point2f b = quad.corner[(k + 1) % 4];
    const double ex = static_cast<double>(b.x) - a.x;
    const double ey = static_cast<double>(b.y) - a.y;
    const double vx = static_cast<double>(p.x) - a.x;
    const double vy = static_cast<double>(p.y) - a.y;
    // The cross product is positive outside a clockwise edge. With the apex at the origin and
    // corner 1 at (1000, -204), the point (500, -110) gives 8000 and is out, while (500, -95)
    // gives -7000 and passes. The edge from corner 3 to corner 0 has no length, gives 0 and
    // rejects nothing.
    if (vx * ey - ex * vy > 0.0) return false;
  }
  return true;
}

int PSSCircleThorez::HitTest() {
  if (state != 4) return 1;
  // Exactly half the span is still too narrow.
  if (coneHalfWidth > span * 0.5f) {
    TargetLists lists;
    const int n = CircleTargetLists(g_Stage, lists);
    for (int i = 0; i < n; ++i) HitList(lists[static_cast<std::size_t>(i)]);
  }
  // Set even when the cone was too narrow, so a release is used up by one call and always leads to
  // the fade.
  state = 5;
  return 1;
}

void PSSCircleThorez::HitList(const TargetList& targets) {
  const bool centipede = targets.rule == TargetRule::Centipede;
  WalkList<EnemyTask>(targets.list, [&](EnemyTask& e, TaskIter&) {
    if (centipede ? HiddenInStage4(e) : PassedOver(targets.rule, e)) return false;
    if (!PointInsideEdges({e.x, e.y}, spriteCorners)) return false;
    EnemyTask* bearer = &e;
    double d = 0.0;
    if (centipede) {
      Centipede& segment = static_cast<Centipede&>(e);
      bearer = &ChainHead(segment);
      // Damage to a centipede goes to the head of its chain: a flat 10 through a later segment,
      // else the power less the far defence, not below 0.
      d = segment.segmentIndex >= 1 ? 10.0 : std::fmax(0.0, static_cast<double>(power) - e.definition->farDefence);
    } else {
      d = StrikeDamage(e, power);
    }
    Enemy& record = *bearer->definition;
    record.durability = static_cast<float>(record.durability - d);
    if (const EnemyTask* shown = NumberShows(targets.rule, e)) ShowDamageNumber(static_cast<int>(d), e, *shown);
    // The damage is already taken here, so a full beam pool costs only the beam.
    if (g_PSSThorezList != nullptr) {
      if (void* slot = PSSThorez::PoolTake()) ::new (slot) PSSThorez(AnchorX(), AnchorY(), e.x, e.y);
    }
    hitFlag = 1;
    MakeHitEffect(e.x, e.y, ActionCharges(e) ? 0 : 3, 1, e.halfWidth, 3);
    return false;
  });
}

void PSSCircleThorez::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  DrawQuad(d, resources.sharedQuad, nullptr, spriteCorners, colour.Argb(), 0);
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuad(d, resources.sharedQuad, nullptr, spriteCorners, colour.Argb(), 0);
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

PSSCircleThorez* MakeThorezCircle(PlayerDate& player) {
  void* slot = g_PSSCircleThorezList != nullptr ? PSSCircleThorez::PoolTake() : nullptr;
  if (slot == nullptr) return nullptr;
  return ::new (slot) PSSCircleThorez(&player.position[0], &player.position[1], player.subShotParams[0],
                                      player.subShotParams[1], player.subShotParams[2]);
}

int BeamAngle(float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A target on the start point has no direction: the beam takes +x.
  if (!(length > 0.0f)) return 0;
  // Rounding can carry the cosine a hair past 1, where the arc cosine has
  // no value.
  const float ux = std::clamp(dx / length, -1.0f, 1.0f);
  const float uy = dy / length;
  const float g = std::acos(ux) * 57.295776f;
  // The arc cosine covers only half a turn, so the sign of uy picks the half. The offset (3, 4)
  // gives 53.13 degrees and 531; (0, -1) gives 360 - 90 and 2700. Along +x the result is 3600,
  // which WrapAngle brings to 0.
  const float tenths = uy > 0.0f ? g * 10.0f : (360.0f - g) * 10.0f;
  return WrapAngle(static_cast<long long>(tenths));
}

PSSThorez::PSSThorez(float x0, float y0, float x1, float y1) : Move(g_PSSThorezList, x0, y0) {
  const int a = BeamAngle(x0, y0, x1, y1);
  const double px = x0;
  const double py = y0;
  const double c = TableCos(a);
  const double s = TableSin(a);
  corners.corner[3] = {static_cast<float>(px + 3.0 * TableCos(a + 900)), static_cast<float>(py + 3.0 * TableSin(a + 900))};
  corners.corner[0] = {static_cast<float>(px + 3.0 * TableCos(a + 2700)),
                       static_cast<float>(py + 3.0 * TableSin(a + 2700))};
  corners.corner[1] = {static_cast<float>(px + 1000.0 * c + 3.0 * s), static_cast<float>(py + 1000.0 * s - 3.0 * c)};
  corners.corner[2] = {static_cast<float>(px + 1000.0 * c - 3.0 * s), static_cast<float>(py + 1000.0 * s + 3.0 * c)};
}

int PSSThorez::Update() {
  if (frame == 40) return 0;
  ++frame;
  // After 40 updates this alpha is down from 1.0 to about 0.2, while the plain pass has used up
  // its 0.3 after 24.
  addColour.alpha -= 0.02f;
  colour.alpha -= 0.0125f;
  return 1;
}

void PSSThorez::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  DrawQuad(d, resources.sharedQuad, g_SubShotTexture, corners, colour.Argb(), 1);
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(d, resources.sharedQuad, g_SubShotTexture, corners, addColour.Argb(), 1, 2);
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}
