/*
 * Grows a turning circle around the heroine while it is charged, then leaves it where it was
 * released to damage targets as it fades. States 2 and 3 are set from outside the class; Update
 * then picks 4 or 5 from the radius reached. HitTest works from the position, touch radius and box
 * that Update last placed. The object is reused: the end of a fade runs Init and waits for the
 * next charge.
 */
#include "player/pss_circle_lapis.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/centipede.h"
#include "enemy/enemy_task.h"
#include "player/list_walk.h"
#include "sound/sound_manager.h"
#include "world/player_date.h"
#include "world/stage_state.h"

PSSCircleLapis::PSSCircleLapis(const float* ax, const float* ay, float subPower, float subSpan, float subRate)
    : PlayerSubShot(g_PSSCircleLapisList, ax, ay, subPower, subSpan, subRate) {
  Init();
}

void PSSCircleLapis::Init() {
  orbitRadius = 0.0f;
  hitRadius = 0.0f;
  spriteCorners = PointCorners(AnchorX(), AnchorY());
  boxCorners = spriteCorners;
  state = 0;
  spinAngle = 0.0f;
  pulse = 0;
  pulseStep = 1;
  spinStep = 50.0f;
  addColour = {1.0f, 1.0f, 1.0f, 0.4f};
  colour = {0.5f, 0.5f, 0.5f, 0.2f};
  // Uses up a full alpha of 1 over the span. A short release or Dismiss replaces it, and the Init
  // that ends their fade puts it back.
  fadeStep = 1.0f / span;
}

QuadCorners SpunSquare(float cx, float cy, float angle, float radius) {
  static constexpr int kOffsets[4] = {2250, 3150, 450, 1350};
  QuadCorners q;
  for (int k = 0; k < 4; ++k) {
    // Angles are tenths of a degree, so at angle 0 corner 0 lies at 225 degrees. The radius is
    // half the diagonal, and the index can reach 3600 + 3150 = 6750, past one turn.
    const long long i = static_cast<long long>(angle + static_cast<float>(kOffsets[k]));
    q.corner[k] = {static_cast<float>(cx + static_cast<double>(TableCos(i)) * radius),
                   static_cast<float>(cy + static_cast<double>(TableSin(i)) * radius)};
  }
  return q;
}

void PSSCircleLapis::Spin() {
  spinAngle += spinStep;
  if (spinAngle > 3600.0f) {
    spinAngle -= 3600.0f;
  } else if (spinAngle < 0.0f) {
    spinAngle += 3600.0f;
  }
  // From 0 in steps of 50 the ninth call lands on 450 and leaves 451. Later angles end in 01 or 51
  // and miss these values until Init starts again at 0.
  if (spinAngle == 450.0f || spinAngle == 900.0f || spinAngle == 1800.0f || spinAngle == 2700.0f) {
    spinAngle += 1.0f;
  }
}

void PSSCircleLapis::PlaceQuads(float cx, float cy) {
  spriteCorners = SpunSquare(cx, cy, spinAngle, orbitRadius);
  boxCorners = RectCorners(cx - hitRadius, cx + hitRadius, cy - hitRadius, cy + hitRadius);
}

void PSSCircleLapis::PulseStep() {
  pulse += pulseStep;
  if (pulse == 50 || pulse == 0) pulseStep = -pulseStep;
}

int PSSCircleLapis::Update() {
  switch (state) {
    case 2: {
      // Each bound is tested before the step is added, so a radius may end up to one step above
      // it. The 0.65 is 260 / 400, which brings both to their bounds together.
      if (orbitRadius <= 400.0f) orbitRadius += rate;
      if (hitRadius <= 260.0f) hitRadius += rate * 0.65f;
      Spin();
      PlaceQuads(AnchorX(), AnchorY());
      const float p = static_cast<float>(pulse);
      const float add = 1.0f - 0.01f * p;
      const float plain = 0.5f - 0.005f * p;
      addColour.SetRgb(add, add, add);
      colour.SetRgb(plain, plain, plain);
      PulseStep();
      break;
    }
    case 3:
      // The position is frozen here; the fade below uses x and y, no longer the anchor.
      x = AnchorX();
      y = AnchorY();
      if (orbitRadius < 50.0f) {
        // Let go too soon: it only fades.
        state = 5;
        // Alpha is still the 0.4 from Init, so this step ends the fade in eight updates.
        fadeStep = 0.05f;
        break;
      }
      {
        const int clip = 3 + static_cast<int>(g_Random.Next() % 3u);
        PostVoiceRequest(kHeroineVoiceChannel, 2, clip);
        PostEffectRequest(4, 1);
      }
      state = 4;
      addColour = {1.0f, 1.0f, 1.0f, 1.0f};
      colour = {0.5f, 0.5f, 0.5f, 0.5f};
      break;
    case 4:
    case 5: {
      addColour.alpha -= fadeStep;
      colour.alpha -= fadeStep * 0.5f;
      // Init zeroes both radii, so the placing below collapses the quads to a point.
      if (addColour.alpha <= 0.0f) {
        state = 0;
        Init();
      }
      Spin();
      PlaceQuads(x, y);
      const float p = static_cast<float>(pulse);
      addColour.SetRgb(1.0f - 0.01f * p, 0.0f, 0.0f);
      colour.SetRgb(0.5f - 0.005f * p, 0.0f, 0.0f);
      PulseStep();
      break;
    }
    default:
      break;
  }
  return 1;
}

void PSSCircleLapis::Dismiss() {
  state = 5;
  x = AnchorX();
  y = AnchorY();
  fadeStep = 0.05f;
}

int PSSCircleLapis::HitTest() {
  if (state != 4) return 1;
  TargetLists lists;
  const int n = CircleTargetLists(g_Stage, lists);
  for (int i = 0; i < n; ++i) HitList(lists[static_cast<std::size_t>(i)]);
  return 1;
}

void PSSCircleLapis::HitList(const TargetList& targets) {
  WalkList<EnemyTask>(targets.list, [&](EnemyTask& e, TaskIter&) {
    if (PassedOver(targets.rule, e)) return false;
    if (!(e.x > -50.0f && e.x < 689.0f && e.y > -50.0f && e.y < 529.0f)) return false;
    if (!CircleTouchesTarget({x, y}, hitRadius, boxCorners, e)) return false;
    // A target this hard shields the rest of its list for the frame.
    if (e.definition->farDefence >= 200) return true;
    EnemyTask* bearer = &e;
    float d = power;
    // Damage to a segment is charged to its head's record: 1 through a body segment, the full
    // power through the head itself.
    if (targets.rule == TargetRule::Centipede) {
      Centipede& segment = static_cast<Centipede&>(e);
      bearer = &ChainHead(segment);
      if (segment.segmentIndex >= 1) d = 1.0f;
    } else if (ActionCharges(e)) {
      d = 1.0f;
    }
    Enemy& record = *bearer->definition;
    record.durability -= d;
    if (const EnemyTask* shown = NumberShows(targets.rule, e)) ShowDamageNumber(static_cast<int>(d), e, *shown);
    PostEffectRequest(5, 2);
    return false;
  });
}

void PSSCircleLapis::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  plat::Texture* circle = g_SubShotCircleTextures[0];
  DrawQuad(d, resources.sharedQuad, circle, spriteCorners, colour.Argb(), 0);
  if (state >= 3 && state <= 5) {
    g_QuadCorners = RectCorners(x - 32.0f, x + 32.0f, y - 32.0f, y + 32.0f);
    DrawQuad(d, resources.sharedQuad, g_TargetLockTexture, g_QuadCorners, addColour.Argb(), 1);
  }
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuad(d, resources.sharedQuad, circle, spriteCorners, addColour.Argb(), 0);
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

// The circle follows pointers into the player's position, so the player must stay at the same
// address while the circle lives.
PSSCircleLapis* MakeLapisCircle(PlayerDate& player) {
  void* slot = g_PSSCircleLapisList != nullptr ? PSSCircleLapis::PoolTake() : nullptr;
  if (slot == nullptr) return nullptr;
  return ::new (slot) PSSCircleLapis(&player.position[0], &player.position[1], player.subShotParams[0],
                                     player.subShotParams[1], player.subShotParams[2]);
}
