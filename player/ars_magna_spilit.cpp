/*
 * Moves a spirit around the heroine through numbered phases and keeps her strengthened for as long
 * as it exists. Phase 1 circles and hurts by touch, then leads to 3 and 2, or to 6 and 7 in the
 * wide formation; a formation request takes 2 through 4 and Reset back to 1, and 5 ends the task.
 * Draw fades the looks by phase, and the hit routines hand a fresh Reach() to the shared ones.
 * SpilitBullet takes its slot from its own pool but lives in her shot list.
 */
#include "player/ars_magna_spilit.h"

#include <new>

#include "core/asset_tables.h"
#include "core/trig_table.h"
#include "player/ars_magna_hits.h"
#include "world/player_date.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

// Angles are in tenths of a degree, 3600 to a turn, and grow clockwise on the screen since y
// points down. Each start lies 100 before its slot angle, so the first step of an entry lands on
// the slot.
struct SpiritLook {
  float startAngle;  // where an entry starts
  float slotAngle;   // where it leaves its circle for its slot
  float red, green, blue;      // the added attack look and the guard look
  float dimRed, dimGreen, dimBlue;  // the plain attack look
};
constexpr SpiritLook kLooks[4] = {
    {-100.0f, 0.0f, 0.3f, 1.0f, 0.3f, 0.15f, 0.5f, 0.15f},   // right of her
    {1700.0f, 1800.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f},  // left
    {2600.0f, 2700.0f, 0.0f, 0.4f, 0.8f, 0.0f, 0.2f, 0.4f},  // above
    {800.0f, 900.0f, 1.0f, 0.2f, 0.2f, 0.5f, 0.2f, 0.2f},    // below
};

const SpiritLook& LookOf(std::int32_t type) {
  const int i = type >= 1 && type <= 4 ? type - 1 : 0;
  return kLooks[i];
}

// The strengthening of a spirit's type, given (+1) or taken back (-1).
void Strengthen(std::int32_t type, float sign) {
  PlayerDate& p = g_PlayerDate;
  switch (type) {
    case 2:
      p.shotPower += 5.0f * sign;
      break;
    case 3:
      p.meleePower += 50.0f * sign;
      p.meleeReach += 20.0f * sign;
      break;
    case 4:
      for (int m = 0; m < 3; ++m) {
        p.speedX[m] += 0.5f * sign;
        p.speedY[m] += 0.5f * sign;
        // Worked out again from the speed just changed, so giving and taking back both leave the
        // diagonal in step with it.
        p.speedDiagonal[m] = p.speedX[m] * TableCos(450);
      }
      break;
    default:
      break;
  }
}

float IntoTurn(float tenths) {
  if (tenths >= 3600.0f) return tenths - 3600.0f;
  if (tenths < 0.0f) return tenths + 3600.0f;
  return tenths;
}

}  // namespace

ArsMagnaSpilit::ArsMagnaSpilit(std::int32_t typeIn, float attackValue)
    : Move(g_ArsMagnaSpilitList, g_PlayerDate.position[0], g_PlayerDate.position[1]),
      attack(attackValue),
      type(typeIn) {
  const SpiritLook& look = LookOf(type);
  addColour = {look.red, look.green, look.blue, 0.0f};
  guardColour = addColour;
  colour = {look.dimRed, look.dimGreen, look.dimBlue, 0.0f};
  Strengthen(type, 1.0f);
  Reset();
}

// Takes back what the constructor gave, so type must stay the same for the spirit's whole life.
ArsMagnaSpilit::~ArsMagnaSpilit() { Strengthen(type, -1.0f); }

// Runs at construction and again when phase 4 reaches the slot. Emptying corners and the trail
// keeps old pictures out of the new entry; x and y must already be set, as the touch quad is built
// around them.
void ArsMagnaSpilit::Reset() {
  addColour.alpha = 0.5f;
  guardColour.alpha = 0.0f;
  orbitRadius = 96.0f;
  orbitAngle = LookOf(type).startAngle;
  frame = 0;
  corners = QuadCorners{};
  trail.fill(QuadCorners{});
  reachCorners = BoxAround(x, y, 16.0f, 16.0f);
  phase = 1;
  spinAngle = 0.0f;
}

void ArsMagnaSpilit::Orbit() {
  const double r = orbitRadius;
  const auto a = static_cast<long long>(orbitAngle);
  x = static_cast<float>(g_PlayerDate.position[0] + TableCos(a) * r);
  y = static_cast<float>(g_PlayerDate.position[1] + TableSin(a) * r);
}

void ArsMagnaSpilit::AtSlot(float distance) {
  x = g_PlayerDate.position[0];
  y = g_PlayerDate.position[1];
  switch (type) {
    case 2:
      x -= distance;
      break;
    case 3:
      y -= distance;
      break;
    case 4:
      y += distance;
      break;
    default:
      x += distance;
      break;
  }
}

void ArsMagnaSpilit::Spin() { spinAngle = IntoTurn(spinAngle + 100.0f); }

void ArsMagnaSpilit::Shape(float cornerDistance) {
  RotatedQuadCornersOffset(x, y, corners, spinAngle, 0.0f, cornerDistance);
}

int ArsMagnaSpilit::Update() {
  // Shifted from the oldest end, so no quad is overwritten before it is copied; trail[0] then
  // holds the quad of the update before.
  for (int k = 19; k >= 1; --k) trail[static_cast<std::size_t>(k)] = trail[static_cast<std::size_t>(k - 1)];
  trail[0] = corners;

  const auto d = static_cast<double>(20 - frame);
  switch (phase) {
    case 1: {
      // On a first entry, frames 0 to 71 have turned it by 7200, two full circles. Clearing the
      // request keeps phase 2 from starting another entry at once.
      if (frame == 72) {
        frame = 0;
        g_SpiritFormationRequest = 0;
        if (wideFormation == 0) {
          // Entered: the special ends, and it closes in to circle her.
          frame = 1;
          phase = 3;
          g_ArsMagnaTimer = 1;
          return 1;
        }
        // There is no return here: the spirit takes one more step of the circle at frame 0, and
        // phase 6 begins at frame 1.
        phase = 6;
      }
      orbitAngle = IntoTurn(orbitAngle + 100.0f);
      Orbit();
      Spin();
      const auto reach = static_cast<float>(frame * 2 + 16);
      Shape(reach);
      reachCorners = BoxAround(x, y, reach, reach);
      g_ShakeFrames = 5;
      break;
    }
    case 2:
      orbitAngle = IntoTurn(orbitAngle + 50.0f);
      Orbit();
      Spin();
      Shape(32.0f);
      // The exact comparison works because the angle moves in whole multiples of 50: after a first
      // entry type 3 goes from 2600 through 2650 to 2700. The request stays set, so other spirits
      // can still answer it at their own slots.
      if (g_SpiritFormationRequest != 0 && orbitAngle == LookOf(type).slotAngle) {
        frame = 1;
        phase = 4;
        return 1;
      }
      break;
    case 3:
      if (frame == 20) {
        frame = 1;
        orbitRadius = 64.0f;
        phase = 2;
        return 1;
      }
      // d runs from 19 down to 1, so the distance falls from 94.4 to 65.6 and meets the circle of
      // 64 that phase 2 takes over.
      AtSlot(static_cast<float>(64.0 + 1.6 * d));
      Spin();
      Shape(static_cast<float>(6.4 * d + 32.0));
      break;
    case 4:
      // The reverse of phase 3: from 65.6 at frame 1 out to 96 at frame 20, the radius Reset puts
      // back.
      AtSlot(static_cast<float>(64.0 + 1.6 * frame));
      Spin();
      Shape(38.4f);
      if (frame == 20) {
        // In its slot: it enters again, and asks for the cut-in.
        Reset();
        // This update at the slot stands for frame 0, so a repeated entry circles for 71 steps
        // rather than 72.
        frame += 1;
        g_ArsMagnaRequest = 1;
        return 1;
      }
      break;
    case 5:
      if (frame == 20) return 0;
      orbitAngle = IntoTurn(orbitAngle + 50.0f);
      Orbit();
      Spin();
      Shape(32.0f);
      break;
    case 6:
      if (frame == 20) {
        frame = 1;
        orbitRadius = 128.0f;
        phase = 7;
        return 1;
      }
      // Moves outward from 97.6 to 126.4, after which phase 7 circles at 128.
      AtSlot(static_cast<float>(128.0 - 1.6 * d));
      Spin();
      Shape(static_cast<float>(6.4 * d + 32.0));
      break;
    case 7:
      orbitAngle = IntoTurn(orbitAngle + 50.0f);
      Orbit();
      Spin();
      Shape(32.0f);
      break;
    default:
      break;
  }
  frame += 1;
  return 1;
}

void ArsMagnaSpilit::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  plat::Texture* attackLook = g_SpilitAttackTextures[0];
  plat::Texture* guardLook = g_SpilitGuardTexture;
  const int addedTimes = type == 2 ? 3 : 1;
  auto added = [&](const QuadCorners& q, std::uint32_t c, int times) {
    SetAdditiveBlend(device, true);
    DrawQuadRepeated(d, quad, attackLook, q, c, 1, times);
    SetAdditiveBlend(device, false);
  };
  switch (phase) {
    case 1:
      colour.alpha += 0.004166667f;
      DrawQuad(d, quad, attackLook, corners, colour.Argb(), 1);
      // Gains about 0.5 over 72 draws, on top of the 0.5 from Reset. The fades step per draw, not
      // per update, so they match the phases only with one Draw for each Update.
      addColour.alpha += 0.0069444445f;
      added(corners, addColour.Argb(), addedTimes);
      for (int k = 4; k <= 16; k += 4) {
        const QuadCorners& q = trail[static_cast<std::size_t>(k)];
        ColourRecord plain = colour;
        // The echoes fade with age: trail[4] gets 0.42 here and 0.68 in the added pass, trail[16]
        // gets 0.18 and 0.32.
        plain.alpha = static_cast<float>(0.5 - 0.02 * k);
        DrawQuad(d, quad, attackLook, q, plain.Argb(), 1);
        ColourRecord glow = addColour;
        glow.alpha = static_cast<float>(0.8 - 0.03 * k);
        added(q, glow.Argb(), addedTimes);
      }
      break;
    case 2:
    case 7:
      guardColour.alpha = 1.0f;
      DrawQuad(d, quad, guardLook, corners, guardColour.Argb(), 1);
      break;
    case 3:
    case 4:
    case 6: {
      // Turning between its attack look and its guard look.
      const float toAttack = phase == 4 ? 1.0f : -1.0f;
      colour.alpha += 0.015f * toAttack;
      DrawQuad(d, quad, attackLook, corners, colour.Argb(), 1);
      addColour.alpha -= 0.05f;
      added(corners, addColour.Argb(), 1);
      guardColour.alpha -= 0.05f * toAttack;
      DrawQuad(d, quad, guardLook, corners, guardColour.Argb(), 1);
      break;
    }
    case 5:
      guardColour.alpha -= 0.05f;
      DrawQuad(d, quad, guardLook, corners, guardColour.Argb(), 1);
      break;
    default:
      break;
  }
}

SpecialReach ArsMagnaSpilit::Reach() const {
  SpecialReach r;
  r.x = x;
  r.y = y;
  r.active = phase == 1;
  r.attack = attack;
  r.touchQuad = reachCorners;
  r.radius = static_cast<float>(frame * 2 + 16);
  r.divisor = 100;
  r.hitLock = 5;
  r.headAttack = g_PlayerDate.attack;
  r.opaqueBossesOnly = true;
  return r;
}

void ArsMagnaSpilit::HitEnemies(TaskList* list) { SpecialHitEnemies(Reach(), list); }
void ArsMagnaSpilit::HitBoss(TaskList* list) { SpecialHitBoss(Reach(), list); }
void ArsMagnaSpilit::EraseBullets(TaskList* list) { SpecialEraseBullets(Reach(), list); }
void ArsMagnaSpilit::EraseBulletsFourthBoss(TaskList* list) { SpecialEraseBulletsFourthBoss(Reach(), list); }
// Tests place and size only, since SpecialTouches does not look at active; it can be true in a
// phase that hurts nothing.
bool ArsMagnaSpilit::Touches(const EnemyTask& target) const { return SpecialTouches(Reach(), target); }

namespace {

struct ShotLook {
  ColourRecord added;
  ColourRecord plain;
};
constexpr ShotLook kShotLooks[4] = {
    {{0.3f, 1.0f, 0.3f, 0.8f}, {0.15f, 0.5f, 0.15f, 0.4f}},
    {{0.0f, 0.0f, 1.0f, 0.8f}, {0.0f, 0.0f, 0.5f, 0.4f}},
    {{0.0f, 0.4f, 0.8f, 0.8f}, {0.0f, 0.2f, 0.4f, 0.4f}},
    {{1.0f, 0.2f, 0.2f, 0.8f}, {0.5f, 0.2f, 0.2f, 0.4f}},
};

}  // namespace

SpilitBullet::SpilitBullet(std::int32_t variant, const PlayerDate& player, std::int32_t typeIn)
    : PlayerShot(g_SpilitBulletList, player, variant), type(typeIn) {
  // Flies, hits and is drawn with her shots; its slot stays its pool's.
  TaskList::MoveNode(g_PlayerShotList->ActiveSentinel(), g_PlayerShotList->ActiveSentinel()->previous, this);
  halfWidth = 12.0f;
  halfHeight = 12.0f;
  hitHalfWidth = 6.0f;
  hitHalfHeight = 6.0f;
  const ShotLook& look = kShotLooks[type >= 1 && type <= 4 ? type - 1 : 0];
  addColour = look.added;
  colour = look.plain;
}

void SpilitBullet::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  if (d == nullptr) return;
  plat::Texture* picture = g_SpilitBulletTextures[0];
  DrawQuad(d, resources.sharedQuad, picture, spriteQuad, colour.Argb(), right);
  SetAdditiveBlend(device, true);
  DrawQuad(d, resources.sharedQuad, picture, spriteQuad, addColour.Argb(), right);
  SetAdditiveBlend(device, false);
}

void NewSpilitBullet(PlayerDate& player, int side, int type) {
  // Both lists must exist, as the constructor takes the node from one and links it into the other.
  // If the pool gives no slot, no shot is made.
  if (g_SpilitBulletList == nullptr || g_PlayerShotList == nullptr) return;
  if (void* slot = SpilitBullet::PoolTake()) ::new (slot) SpilitBullet(side, player, type);
}

void ClearSpilitBullets() {
  if (g_SpilitBulletList == nullptr || g_PlayerShotList == nullptr) return;
  for (TaskIter it(g_PlayerShotList); it.HasNext();) {
    // Her list holds her other shots too; the list member still names the pool a shot came from,
    // which picks out the spirits' ones.
    if (it.Next()->list == g_SpilitBulletList) it.EraseCurrent();
  }
}
