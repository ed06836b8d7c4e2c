// The heroine's drawing: her sprite with its animation, the blink and the
// hit flash, the aura of a special, the afterimage trail, the shot-hold
// marker and the cross-range swing effect. The drawing owns her animation
// counters, so it advances them, by g_PlayerTimeStep (they stand while the
// game is paused).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "player/player_draw.h"
#include "player/player_task.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

plat::Texture* Picture(plat::Texture* const* set, int count, int index) {
  return index >= 0 && index < count ? set[index] : nullptr;
}
plat::Texture* Normal(int i) { return Picture(g_HeroineNormalTextures, 9, i); }
plat::Texture* CrossRange(int i) { return Picture(g_HeroineCrossRangeTextures, 10, i); }

std::uint32_t SpriteColour(const PlayerDate& p) { return PackArgb(p.colour[0], p.colour[1], p.colour[2], p.colour[3]); }

void Additive(DeviceContext& device, bool on) {
  device.Get()->SetDestBlend(on ? plat::Blend::One : plat::Blend::InvSrcAlpha);
}

void Quad(DeviceContext& device, RenderResources& resources, plat::Texture* texture, const QuadCorners& corners,
          std::uint32_t colour, int mirror) {
  DrawQuad(device.Get(), resources.sharedQuad, texture, corners, colour, mirror);
}

// The cross-range area's bounding box widened by 0.4 x reach away from the
// heroine, up and down; its inner edge stays.
QuadCorners SwingQuadOf(const PlayerDate& p) {
  float x0 = p.meleeQuad.corner[0].x, x1 = x0, y0 = p.meleeQuad.corner[0].y, y1 = y0;
  for (const Point2f& c : p.meleeQuad.corner) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  const float grow = 0.4f * p.meleeReach;
  if (p.facing != 0) {
    x1 += grow;
  } else {
    x0 -= grow;
  }
  y0 -= grow;
  y1 += grow;
  return BoxAround((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f);
}

// The sprite square grown by the aura's size on every side.
void AuraQuad(const PlayerDate& p) {
  const auto size = static_cast<float>(p.auraSize);
  g_QuadCorners = p.spriteQuad;
  g_QuadCorners.corner[0].x -= size;
  g_QuadCorners.corner[0].y -= size;
  g_QuadCorners.corner[1].x += size;
  g_QuadCorners.corner[1].y -= size;
  g_QuadCorners.corner[2].x += size;
  g_QuadCorners.corner[2].y += size;
  g_QuadCorners.corner[3].x -= size;
  g_QuadCorners.corner[3].y += size;
}

void AdvanceAura(PlayerDate& p) {
  p.auraSize += g_PlayerTimeStep;
  if (p.auraSize > 20) p.auraSize = 5;
}

// Downed: she sinks. Returns true when the rest of the figure is skipped.
bool DrawDowned(PlayerTask& task, DeviceContext& device, RenderResources& resources) {
  PlayerDate& p = *task.player;
  if (g_PlayerAlive != 0) return false;
  const float y = p.position[1];
  p.spriteQuad.corner[0].y = p.spriteQuad.corner[1].y = y - 64.0f;
  p.spriteQuad.corner[2].y = p.spriteQuad.corner[3].y = y + 64.0f;
  // The second picture after ten frames, for a heroine whose set has one.
  const int count = HeroineDownPictureCount(p.heroine);
  task.texture = Picture(g_HeroineDownTextures, count, std::min(p.fallFrame / 10, count - 1));
  Quad(device, resources, task.texture, p.spriteQuad, SpriteColour(p), p.facing);
  return true;
}

// The blink while she may not be hit again (the last 90 frames of it).
void Blink(PlayerDate& p) {
  if (p.blinkPhase >= 0) {
    p.colour[0] = p.colour[1] = p.colour[2] = 1.0f;
    p.colour[3] = 0.25f;
  }
  p.blinkPhase += g_PlayerTimeStep;
  if (p.blinkPhase > 4) p.blinkPhase = -5;
}

// The red flash just after a hit.
void RedFlash(PlayerDate& p) {
  if (p.blinkPhase >= 0) {
    p.colour[0] = 1.0f;
    p.colour[1] = p.colour[2] = 0.0f;
    p.colour[3] = 1.0f;
  }
  p.blinkPhase += g_PlayerTimeStep;
  if (p.blinkPhase > 9) p.blinkPhase = -10;
}

// The idle cycle: `entries` pictures of 10 frames each.
plat::Texture* Idle(PlayerDate& p, const int* sequence, int entries) {
  const int entry = p.idleFrame / 10;
  plat::Texture* t = Normal(sequence != nullptr ? sequence[entry % entries] : entry);
  p.idleFrame += g_PlayerTimeStep;
  if (p.idleFrame >= 10 * entries) p.idleFrame = 0;
  return t;
}

// The afterimages: every third box of the trail (every fourth at quality 1)
// that is not where she is now. Below quality 2 only. Returns the colour of
// the last additive copy, if one was drawn.
struct TrailColours {
  float plain[4];     // alpha at i = 0, then red, green, blue (0..1)
  float plainStep;    // alpha lost per box index
  float glow[4];      // alpha, red, green, blue of the additive copy
  float glowStep;     // lost per box index by the component that fades
  int fadingGlow;     // which of glow's components fades (0 alpha, 3 blue)
};

std::optional<std::uint32_t> DrawTrail(const PlayerTask& task, const TrailColours& c, DeviceContext& device,
                                       RenderResources& resources) {
  std::optional<std::uint32_t> last;
  if (g_QualityLevel >= 2) return last;
  const PlayerDate& p = *task.player;
  const int every = g_QualityLevel == 1 ? 4 : 3;
  for (int i = 0; i < 20; i += every) {
    const QuadCorners& box = p.trail[static_cast<std::size_t>(i)];
    if (box.corner[3].x == p.spriteQuad.corner[3].x && box.corner[3].y == p.spriteQuad.corner[3].y) continue;
    const float fi = static_cast<float>(i);
    const std::uint32_t plain = PackArgb(c.plain[1], c.plain[2], c.plain[3], c.plain[0] - c.plainStep * fi);
    Quad(device, resources, task.texture, box, plain, p.facing);
    float glow[4] = {c.glow[0], c.glow[1], c.glow[2], c.glow[3]};
    glow[c.fadingGlow] -= c.glowStep * fi;
    last = PackArgb(glow[1], glow[2], glow[3], glow[0]);
    Additive(device, true);
    DrawQuadRepeated(device.Get(), resources.sharedQuad, task.texture, box, *last, p.facing, 1);
    Additive(device, false);
  }
  return last;
}

// The marker that grows in front of her while the shot is held: the
// marker's picture, then twice more additive. Those two take the colour of
// the trail's last copy when one was drawn this frame, else the marker's
// own.
void DrawHoldMarker(const PlayerTask& task, std::optional<std::uint32_t> trailColour, DeviceContext& device,
                    RenderResources& resources) {
  const PlayerDate& p = *task.player;
  if (p.shotHold == 0 || g_PlayerAlive == 0) return;
  const auto hold = static_cast<float>(p.shotHold);
  const float cx = p.position[0] + (p.facing != 0 ? 40.0f : -40.0f), cy = p.position[1];
  const float hw = p.shotHold < 10 ? hold * 2.4f : 24.0f, hh = p.shotHold < 10 ? hold * 4.8f : 48.0f;
  const QuadCorners marker = BoxAround(cx, cy, hw, hh);
  const float f = std::clamp(1.0f - (hold - 10.0f) * 0.005f, 0.0f, 1.0f);
  const std::uint32_t own = PackArgb(f, f, f, 128.0f / 255.0f);
  Quad(device, resources, g_ShotCircleTexture, marker, own, p.facing);
  Additive(device, true);
  const std::uint32_t glow = trailColour.value_or(own);
  Quad(device, resources, g_ShotCircleTexture, marker, glow, p.facing);
  Quad(device, resources, g_ShotCircleTexture, marker, glow, p.facing);
  Additive(device, false);
}

// A swing begins: its counter starts at `frame`, the effect at its first
// picture, facing as she faces now, over the widened cross-range area.
void StartSwing(PlayerDate& p, int frame) {
  p.swingFrame = frame;
  p.swingStep = 0;
  p.swingFacing = p.facing;
  p.meleeStarted = 0;
  p.swingQuad = SwingQuadOf(p);
}

// A turn just made starts its 10 frames. The frames the turn has left
// (0 when none runs); each call counts one down.
int TurnFramesLeft(PlayerDate& p) {
  if (p.turned != 0) {
    p.turnFrame = 10;
    p.turned = 0;
  }
  const int left = p.turnFrame > 0 ? p.turnFrame : 0;
  if (left > 0) p.turnFrame -= g_PlayerTimeStep;
  return left;
}

// The swing effect, additive; the sprite colour goes back to opaque white
// and the effect's frame counter moves on.
void DrawSwingEffect(PlayerDate& p, plat::Texture* texture, const QuadCorners& quad, std::uint32_t colour,
                     DeviceContext& device, RenderResources& resources) {
  p.colour[0] = p.colour[1] = p.colour[2] = p.colour[3] = 1.0f;
  Additive(device, true);
  Quad(device, resources, texture, quad, colour, p.swingFacing);
  Additive(device, false);
  p.swingStep += g_PlayerTimeStep;
}

void ResetColour(PlayerDate& p) { p.colour[1] = p.colour[2] = p.colour[3] = 1.0f; }

constexpr int kLapisIdle[12] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 7, 6, 7};
constexpr int kThorezIdle[12] = {0, 1, 2, 1, 3, 4, 5, 4, 0, 1, 2, 1};

}  // namespace

int MuzzleSparkAngle(std::uint32_t draw, int facing) {
  int angle = static_cast<int>(draw % 120u) + (facing != 0 ? 120 : 300);
  // 360 is 0 again: the angle indexes the tables at ten times its value.
  if (angle >= 360) angle -= 360;
  return angle;
}

void PlayerTask::SpawnMuzzleSparks() {
  const PlayerDate& p = *player;
  const std::uint32_t r1 = g_Random.Next();
  const std::uint32_t r2 = g_Random.Next();
  const std::uint32_t r3 = g_Random.Next();
  g_Random.Next();  // r4 and r5 do not change the spark
  g_Random.Next();
  const std::uint32_t r6 = g_Random.Next();
  const auto dx = static_cast<float>(r1 % 15u + 15u);
  const float x = p.position[0] + (p.facing != 0 ? dx : -dx);
  const auto dy = static_cast<float>(r3 & 31u);
  const float y = p.position[1] + ((r2 & 1u) != 0 ? -dy : dy);
  MakeShotEffect(x, y, MuzzleSparkAngle(r6, p.facing), 3.0f);
}

void PlayerTask::Draw(DeviceContext& device, RenderResources& resources) {
  switch (player->heroine) {
    case 1:
      DrawSiora(device, resources);
      break;
    case 2:
      DrawLapis(device, resources);
      break;
    case 3:
      DrawThorez(device, resources);
      break;
    default:
      break;
  }
}

void PlayerTask::DrawSiora(DeviceContext& device, RenderResources& resources) {
  PlayerDate& p = *player;
  const bool second = p.arsMagnaVariant == 0;
  std::optional<std::uint32_t> trailColour;
  if (!DrawDowned(*this, device, resources)) {
    if (p.meleeStarted != 0) StartSwing(p, 20);
    if (g_ArsMagnaRequest == 0) {
      if (p.invulnerableTimer > 0 && p.invulnerableTimer < 90) Blink(p);
      if (p.invulnerableTimer < 90) {
        if (p.swingFrame != 0) {
          int image = std::min((20 - p.swingFrame) / 5, 3);
          if (p.swingFrame <= 4 && p.meleeGauge > 80.0f) image = 4;  // a counter refilled the gauge
          texture = CrossRange(image);
          p.swingFrame -= g_PlayerTimeStep;
          if (p.swingFrame < 0) p.swingFrame = 0;
        } else {
          texture = TurnFramesLeft(p) > 0 ? g_HeroineTurnTexture : Idle(p, nullptr, 9);
        }
      } else {
        RedFlash(p);
        texture = Idle(p, nullptr, 9);
      }
    }
    if (g_ArsMagnaTimer != 0 || g_ArsMagnaRequest != 0) {
      if (g_ArsMagnaRequest != 0) {
        if (second && p.turnFrame == 0) texture = CrossRange(1);
        if (!second) texture = g_HeroineTurnTexture;
      }
      AuraQuad(p);
      if (second) {
        Quad(device, resources, texture, g_QuadCorners, 0x4D4D4D4Du, p.facing);
        Additive(device, true);
        Quad(device, resources, texture, g_QuadCorners, 0x99FFFFFFu, p.facing);
        Additive(device, false);
      } else {
        Quad(device, resources, texture, g_QuadCorners, 0x80000000u, p.facing);
        Quad(device, resources, texture, g_QuadCorners, 0xCC000000u, p.facing);
      }
      AdvanceAura(p);
    }
    const float c = second ? 0.1f : 0.0f;
    const TrailColours colours{{0.5f, c, c, c}, 0.015f, {second ? 0.5f : 0.1f, c, c, 0.5f}, 0.015f, 3};
    trailColour = DrawTrail(*this, colours, device, resources);
    Quad(device, resources, texture, p.spriteQuad, SpriteColour(p), p.facing);
  }
  DrawHoldMarker(*this, trailColour, device, resources);
  if (p.swingStep < 28) {
    DrawSwingEffect(p, Picture(g_HeroineCrEffectTextures, 4, p.swingStep / 7), p.swingQuad, kOpaqueWhite, device,
                    resources);
  }
  ResetColour(p);
}

void PlayerTask::DrawLapis(DeviceContext& device, RenderResources& resources) {
  PlayerDate& p = *player;
  std::optional<std::uint32_t> trailColour;
  if (!DrawDowned(*this, device, resources)) {
    if (p.meleeStarted != 0) StartSwing(p, 1);
    if (g_ArsMagnaRequest == 0) {
      if (p.invulnerableTimer > 0 && p.invulnerableTimer < 90) Blink(p);
      if (p.invulnerableTimer < 90) {
        if (p.swingFrame != 0) {
          int image = p.swingFrame / 5;
          if (image == 6) image = 5;
          if (image == 7) image = 6;
          texture = CrossRange(image);
          p.swingFrame += g_PlayerTimeStep;
          if (p.swingFrame >= 40) p.swingFrame = 0;
        } else {
          TurnFramesLeft(p);  // without a picture of its own
          texture = Idle(p, kLapisIdle, 12);
        }
      } else {
        RedFlash(p);
        texture = Idle(p, kLapisIdle, 12);
      }
    }
    if (g_ArsMagnaTimer != 0) {
      if (p.turnFrame == 0) texture = CrossRange(g_ArsMagnaTimer < 6 ? 6 : 5);
      AuraQuad(p);
      Quad(device, resources, texture, g_QuadCorners, 0x4DFF0000u, p.facing);
      Additive(device, true);
      DrawQuadRepeated(device.Get(), resources.sharedQuad, texture, g_QuadCorners, 0xCCFF0000u, p.facing, 2);
      Additive(device, false);
      AdvanceAura(p);
    }
    const float red = 0x33 / 255.0f;
    const TrailColours colours{{0.3f, red, 0.0f, 0.0f}, 0.015f, {0.8f, 1.0f, 0.0f, 0.0f}, 0.04f, 0};
    trailColour = DrawTrail(*this, colours, device, resources);
    Quad(device, resources, texture, p.spriteQuad, SpriteColour(p), p.facing);
    if (p.hitShake > 0) {
      plat::Texture* hit = Picture(g_SpilitBarrierTextures, 11, (55 - p.hitShake) / 5);
      if (hit != nullptr) Quad(device, resources, hit, p.spriteQuad, 0x4D4D4D4Du, p.facing);
    }
  }
  DrawHoldMarker(*this, trailColour, device, resources);
  if (p.swingStep < 30) {
    // The effect turns about the middle of the swing area.
    const float alpha = p.colour[3];
    const QuadCorners& s = p.swingQuad;
    const float cx = (s.corner[0].x + s.corner[2].x) * 0.5f, cy = (s.corner[0].y + s.corner[2].y) * 0.5f;
    const float r = std::hypot(s.corner[2].x - cx, s.corner[2].y - cy);
    QuadCorners turned;
    RotatedQuadCorners(cx, cy, turned, p.spinStep, r, p.spinAngle);
    DrawSwingEffect(p, Picture(g_HeroineCrEffectTextures, 4, 0), turned, PackArgb(0.5f, 0.5f, 0.5f, alpha), device,
                    resources);
  }
  ResetColour(p);
}

void PlayerTask::DrawThorez(DeviceContext& device, RenderResources& resources) {
  PlayerDate& p = *player;
  std::optional<std::uint32_t> trailColour;
  if (!DrawDowned(*this, device, resources)) {
    if (p.meleeStarted != 0) {
      StartSwing(p, 1);
      p.swingImageSet = p.counterToggle != 0 ? 1 : 0;
      // Its first corner on the facing side is the area's own.
      const int corner = p.facing != 0 ? 1 : 0;
      p.swingQuad.corner[corner] = p.meleeQuad.corner[corner];
    }
    if (g_ArsMagnaRequest == 0) {
      if (p.invulnerableTimer > 0 && p.invulnerableTimer < 90) Blink(p);
      if (p.invulnerableTimer < 90) {
        if (p.swingFrame != 0) {
          texture = CrossRange(p.swingFrame / 5 + (p.swingImageSet != 0 ? 5 : 0));
          p.swingFrame += g_PlayerTimeStep;
          if (p.swingFrame >= 25) p.swingFrame = 0;
        } else {
          const int left = TurnFramesLeft(p);
          texture = left > 0 ? CrossRange((10 - left) / 5) : Idle(p, kThorezIdle, 12);
        }
      } else {
        RedFlash(p);
        texture = Idle(p, kThorezIdle, 12);
      }
    }
    if (g_ArsMagnaTimer != 0 || g_ArsMagnaRequest != 0) {
      if (g_ArsMagnaRequest != 0) texture = CrossRange(0);
      AuraQuad(p);
      Quad(device, resources, texture, g_QuadCorners, 0x80400080u, p.facing);
      Additive(device, true);
      Quad(device, resources, texture, g_QuadCorners, 0xCC8000FFu, p.facing);
      Additive(device, false);
      AdvanceAura(p);
    }
    const float r = 0x1A / 255.0f, b = 0x33 / 255.0f;
    const TrailColours colours{{0.3f, r, 0.0f, b}, 0.015f, {0.3f, r, 0.0f, b}, 0.015f, 0};
    trailColour = DrawTrail(*this, colours, device, resources);
    Quad(device, resources, texture, p.spriteQuad, SpriteColour(p), p.facing);
  }
  DrawHoldMarker(*this, trailColour, device, resources);
  if (p.swingStep < 60) {
    // A square shrinking from 50, 20 pixels inside the swing area's outer
    // side, 40 below the middle of the area's right-hand edge.
    const float half = 50.0f - static_cast<float>(p.swingStep);
    const float outer = p.swingFacing != 0 ? p.swingQuad.corner[1].x - 20.0f : p.swingQuad.corner[0].x + 20.0f;
    const float cy = (p.meleeQuad.corner[1].y + p.meleeQuad.corner[2].y) * 0.5f + 40.0f;
    DrawSwingEffect(p, Picture(g_HeroineCrEffectTextures, 4, 0), BoxAround(outer, cy, half, half), kOpaqueWhite,
                    device, resources);
  }
  ResetColour(p);
}
