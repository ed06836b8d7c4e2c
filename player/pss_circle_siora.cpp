/*
 * Runs two circles, one per side, that rest until charged and then add orbiting children, up to
 * eight each. Update splits on childIndex: 0 is a main circle that is reused, anything else is a
 * child that ends with its fade. Release ties them together: it walks the shared list for its
 * side's children, sends them off and turns their number into the damage of one ribbon.
 */
#include "player/pss_circle_siora.h"

#include <new>

#include "core/asset_tables.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "world/player_date.h"
#include "player/pss_siora.h"
#include "sound/sound_manager.h"

PSSCircleSiora::PSSCircleSiora(const float* ax, const float* ay, float subPower, float subSpan, float subRate,
                               std::int32_t child, std::int32_t circleSide)
    : PlayerSubShot(g_PSSCircleSioraList, ax, ay, subPower, subSpan, subRate), childIndex(child), side(circleSide) {
  Init();
}

// Reads childIndex and side, so the constructor must have set them. It also undoes the doubled
// spin left by Release. A main circle rests, a child begins coming up at once.
void PSSCircleSiora::Init() {
  spriteCorners = PointCorners(AnchorX(), CentreY());
  boxCorners = PointCorners(AnchorX(), AnchorY());
  orbitRadius = 0.0f;
  orbitAngle = 0.0f;
  pulse = 0;
  childCount = 0;
  stateFrame = 0;
  pulseStep = 1;
  glow = {0.1f, 1.0f, 1.0f, 0.0f};
  base = {0.5f, 0.5f, 0.5f, 0.0f};
  spinStep = side == 1 ? -100.0f : 100.0f;
  if (childIndex == 0) {
    state = 0;
  } else {
    state = 1;
    orbitStep = side == 1 ? 11.0f : -11.0f;
  }
}

int PSSCircleSiora::Update() {
  if (childIndex == 0) {
    UpdateMain();
  } else if (UpdateChild() == 0) {
    return 0;
  }
  if (state != 0) ++stateFrame;
  return 1;
}

void PSSCircleSiora::ComeUp() {
  glow.alpha += 0.025f;
  base.alpha += 0.0125f;
  // The counter rises after this check, so the 41st update gets here, with glow near 1.025.
  if (stateFrame == 40) {
    stateFrame = 0;
    state = 2;
  }
}

void PSSCircleSiora::Pulse(float glowFactor, float baseFactor, int turn) {
  const float p = static_cast<float>(pulse);
  const float g = 1.0f - p * glowFactor;
  const float b = 0.5f - p * baseFactor;
  glow.SetRgb(g, g, g);
  base.SetRgb(b, b, b);
  pulse += pulseStep;
  // Factor times turn is 0.5 for both pairs in use, 0.01 * 50 and 0.02 * 25, so glow dips to 0.5
  // and base to 0.25.
  if (pulse == turn || pulse == 0) pulseStep = -pulseStep;
}

void PSSCircleSiora::Release() {
  state = 4;
  stateFrame = 0;
  pulse = 0;
  spinStep *= 2.0f;
  // The newest circles of this side are this circle's children: the walk
  // from the list's end sends them off and hands their number on.
  int count = 0;
  Task* const sentinel = g_PSSCircleSioraList->ActiveSentinel();
  for (Task* t = sentinel->previous; t != sentinel; t = t->previous) {
    PSSCircleSiora& c = *static_cast<PSSCircleSiora*>(t);
    // Side is checked before counting, so the other side's circles do not use up the count.
    if (c.side != side) continue;
    ++count;
    // Same direction as before but 100 instead of 11; the child's single update in state 4 uses
    // it.
    c.orbitStep = side == 0 ? -100.0f : 100.0f;
    c.state = 4;
    if (count == childCount) break;
  }
  if (childCount == 0) return;
  // Children left out for want of a slot still count: the ribbon goes
  // even when the walk runs out of circles first, or the circle would wait
  // in its released state for good.
  const float damage = power / 3.0f * static_cast<float>(childCount) + power;
  if (void* slot = PSSSiora::PoolTake()) ::new (slot) PSSSiora(x, y, damage, side);
  const std::uint32_t r = g_Random.Next();
  PostVoiceRequest(kHeroineVoiceChannel, 2, 3 + static_cast<int>(r % 3u));
  // With no child left UpdateMain fades the circle in the same update, so states 3, 4 and 5 pass
  // in one call.
  childCount = 0;
}

void PSSCircleSiora::UpdateMain() {
  const float px = AnchorX();
  const float cy = CentreY();
  switch (state) {
    case 1:
      orbitRadius += 0.8f;
      RotatedQuadCorners(px, cy, spriteCorners, spinStep, orbitRadius, spinAngle);
      ComeUp();
      break;
    case 2:
      if (stateFrame == 41 && childCount < 8) {
        // Counting first makes the numbers run from 1 to 8; a child numbered 0 would act as a main
        // circle.
        ++childCount;
        if (void* slot = PoolTake()) {
          ::new (slot) PSSCircleSiora(anchorX, anchorY, power * static_cast<float>(childCount), span, rate,
                                      childCount, side);
        }
        stateFrame = 0;
      }
      x = px;
      y = cy;
      RotatedQuadCorners(x, y, spriteCorners, spinStep, orbitRadius, spinAngle);
      Pulse(0.01f, 0.005f, 50);
      break;
    case 3:
      Release();
      [[fallthrough]];
    case 4:
      x = px;
      y = cy;
      RotatedQuadCorners(x, y, spriteCorners, spinStep, orbitRadius, spinAngle);
      Pulse(0.02f, 0.01f, 25);
      break;
    default:
      break;
  }
  // A circle with nothing left to send fades (at once when it had no child).
  if (state >= 3 && state <= 5 && childCount == 0) {
    state = 5;
    stateFrame = 0;
  }
  if (state == 5) {
    glow.alpha -= 0.04f;
    base.alpha -= 0.02f;
    RotatedQuadCorners(x, y, spriteCorners, spinStep, orbitRadius, spinAngle);
    if (glow.alpha <= 0.0f) {
      state = 0;
      Init();
    }
  }
}

void PSSCircleSiora::Orbit() {
  orbitAngle += orbitStep;
  if (orbitAngle > 3600.0f) {
    orbitAngle -= 3600.0f;
  } else if (orbitAngle < 0.0f) {
    // Side 0 begins with 0 - 11 = -11, which becomes 3589.
    orbitAngle += 3600.0f;
  }
  if (orbitAngle == 0.0f || orbitAngle == 900.0f || orbitAngle == 1800.0f || orbitAngle == 2700.0f) {
    orbitAngle += 1.0f;
  }
  // An angle of exactly 3600 stays as it is and reads the tables' entry 0.
  const long long a = static_cast<long long>(orbitAngle);
  const double r = orbitRadius;
  const double c = TableCos(a);
  const double s = TableSin(a);
  // The two terms turn the point by 45 degrees and stretch its distance by the square root of 2:
  // near angle 0 the child sits about (r, r) from the centre.
  x = static_cast<float>(AnchorX() + r * c - r * s);
  y = static_cast<float>(CentreY() + r * c + r * s);
}

int PSSCircleSiora::UpdateChild() {
  switch (state) {
    case 1:
      orbitRadius += 0.4f;
      Orbit();
      ComeUp();
      break;
    case 2:
      Orbit();
      Pulse(0.01f, 0.005f, 50);
      break;
    case 4:
      Orbit();
      // One last step along the orbit; from state 5 on it fades where it stands.
      stateFrame = 0;
      state = 5;
      break;
    case 5:
      glow.alpha -= 0.04f;
      base.alpha -= 0.02f;
      if (glow.alpha < 0.0f) return 0;
      break;
    default:
      break;
  }
  RotatedQuadCorners(x, y, spriteCorners, spinStep, orbitRadius, spinAngle);
  return 1;
}

void PSSCircleSiora::Draw(DeviceContext& device, RenderResources& resources) {
  if (state == 0) return;
  plat::GraphicsDevice* d = device.Get();
  plat::Texture* texture = g_SioraCircleTexture[0];
  DrawQuad(d, resources.sharedQuad, texture, spriteCorners, base.Argb(), 1);
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(d, resources.sharedQuad, texture, spriteCorners, glow.Argb(), 1, 3);
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void MakeSioraCircles(PlayerDate& player) {
  for (int i = 0; i < 2; ++i) {
    PSSCircleSiora* circle = nullptr;
    void* slot = g_PSSCircleSioraList != nullptr ? PSSCircleSiora::PoolTake() : nullptr;
    if (slot != nullptr) {
      circle = ::new (slot) PSSCircleSiora(&player.position[0], &player.position[1], player.subShotParams[0],
                                           player.subShotParams[1], player.subShotParams[2], 0, i == 0 ? 1 : 0);
    }
    // Null is stored too when no slot was free. Index 0 gets side 1, index 1 gets side 0.
    player.sioraCircles[i] = circle;
  }
}
