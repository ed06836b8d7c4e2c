/*
 * Runs a textured quad that drifts, grows while turning, holds at full size and shrinks away.
 * MakeMagicCircle builds it on a pool slot, and the constructor takes colour, size, drift and
 * starting offset from g_Stage, so the stage must be set first. Update steps three phases off one
 * countdown and rebuilds the corners that Draw then uses.
 */
#include "world/magic_circle.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "world/stage_calls.h"

namespace {

// Full radius by kind: `wide` kinds get 256 x size, the others 128 x size;
// kinds above 4 none.
float RadiusFor(int kind, float size, bool (*wide)(int)) {
  if (kind < 0 || kind > 4) return 0.0f;
  return (wide(kind) ? 256.0f : 128.0f) * size;
}

// Clamping first keeps a value past either end from wrapping round in the 8-bit alpha field.
std::uint32_t WithAlpha(std::uint32_t colour, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
}

int AlphaOf(std::uint32_t colour) { return static_cast<int>(colour >> 24); }

}  // namespace

magicCircle::magicCircle(float px, float py, float size, int kind) : Move(g_MagicCircleList, px, py) {
  // Each offset is 114 frames of the stage's drift. Stage 3 has no circles
  // of its own: such a circle stays blank (radius 0).
  switch (g_Stage) {
    case 1:
    case 2:
      colour = g_Stage == 1 ? 0x005555FFu : 0x00FF5555u;
      fullRadius = RadiusFor(kind, size, [](int k) { return k == 1 || k == 2 || k == 4; });
      velocityX = g_Stage == 1 ? -2.0f : -1.6f;
      x += g_Stage == 1 ? 228.0f : 182.4f;
      break;
    case 4:
      colour = 0x00DDDDDDu;
      fullRadius = RadiusFor(kind, size, [](int k) { return k == 1 || k == 4; });
      velocityX = -1.0f;
      x += 114.0f;
      break;
    case 5:
      colour = 0x00DDDDDDu;
      fullRadius = RadiusFor(kind, size, [](int k) { return k == 4; });
      velocityY = 0.5f;
      y -= 57.0f;
      break;
    // The drift reverses the first middle-layer tile's speed, read once here; with no tile it
    // stays 0. Kind and size do not affect this radius.
    case 6:
      colour = 0x005555FFu;
      fullRadius = 256.0f;
      if (g_MiddleBackGroundList != nullptr && !g_MiddleBackGroundList->Empty()) {
        Task* first = g_MiddleBackGroundList->First();
        velocityX = -TileSpeedX(first);
        velocityY = -TileSpeedY(first);
      }
      break;
    default:
      break;
  }
  corners = RectCorners(x - fullRadius, x + fullRadius, y - fullRadius, y + fullRadius);
  radius = 0.0f;
  angle = 0;
  phase = 0;
  phaseCountdown = 96;
}

int magicCircle::Update() {
  if (g_TimeStep != 0) {
    switch (phase) {
      case 0:
        // The cast drops the half each time, so the real turn is 37 a frame: 97 frames reach 3589,
        // just short of the wrap.
        angle = static_cast<int>(static_cast<float>(angle) + 37.5f);
        if (angle > 3600) angle -= 3600;
        colour = WithAlpha(colour, AlphaOf(colour) + 2);
        radius += fullRadius / 96.0f;
        // Tested before it is lowered, so 96 gives 97 growing frames at a time step of 1. The new
        // 18 drops to 17 in this same update, giving 18 glowing frames.
        if (phaseCountdown == 0) {
          phase = 1;
          phaseCountdown = 18;
        }
        break;
      case 1:
        angle = 0;
        // Growth ends at 97/96 of the full radius. Setting it exactly lets the collapse's 16 steps
        // of 1/16 end at 0.
        radius = fullRadius;
        colour = g_Stage == 1 || g_Stage == 6 ? 0xFF5555FFu : 0xFFFF5555u;
        if (phaseCountdown == 0) {
          phase = 2;
          phaseCountdown = 16;
          angle = 3600;
        }
        break;
      default:
        angle = static_cast<int>(static_cast<float>(angle) - 225.0f);
        if (angle < 0) angle += 3600;
        colour = WithAlpha(colour, AlphaOf(colour) - 15);
        radius -= fullRadius * 0.0625f;
        if (phaseCountdown == 0) return 0;
        break;
    }
    x += velocityX;
    y += velocityY;
  }
  // The corners sit on the diagonals, top left first, so radius is the distance from centre to
  // corner, not half a side.
  static constexpr int kCornerOffset[4] = {2250, 3150, 450, 1350};
  for (int i = 0; i < 4; ++i) {
    const int a = angle + kCornerOffset[i];
    corners.corner[i] = {x + radius * TableCos(a), y + radius * TableSin(a)};
  }
  phaseCountdown -= g_TimeStep;
  return 1;
}

void magicCircle::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(d, resources.sharedQuad, g_SummonCircleTexture, corners, colour, 1, 2);
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void MakeMagicCircle(float x, float y, float size, int kind) {
  if (g_MagicCircleList == nullptr) return;
  if (void* slot = magicCircle::PoolTake()) new (slot) magicCircle(x, y, size, kind);
}

// The list check is what makes the cast valid. The values are stored as given, so the caller
// passes the circle's own velocity, already reversed.
void SetMagicCircleVelocity(Task* circle, float x, float y) {
  if (circle == nullptr || circle->list != g_MagicCircleList) return;
  auto* c = static_cast<magicCircle*>(circle);
  c->velocityX = x;
  c->velocityY = y;
}
