// What every front-end screen shares: the alpha rule of its fades, quads
// given as x0..x1, y0..y1 (RectCorners), the picture halves of the backgrounds, and the
// device and quad buffer a screen draw works with.
#pragma once

#include <cstdint>
#include <ctime>

#include "core/draw_primitives.h"
#include "records/local_time.h"
#include "core/game_state.h"

struct DeviceContext;
struct RenderResources;
struct Sprite;

// A fade factor as an alpha byte: 255 at 1 or more, 0 at 0 or less, else
// the integer part of f x 255 + 0.5.
std::uint32_t FadeAlpha(float f);
// White (or the given RGB) at fade factor f.
std::uint32_t WhiteAt(float f);
std::uint32_t ColourAt(float f, std::uint32_t rgb);

// Four channels red, green, blue, alpha (each by the alpha rule) as ARGB.
std::uint32_t PackColour(const float (&rgba)[4]);

// The pulsing highlight: each frame the step turns when the alpha is at
// 1 or more or at 0.5 or less, then every channel moves by 0.01 x step, so
// the colour pulses in grey between half and full over 100 frames.
void StepPulseColour(float (&rgba)[4], float& step);

inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Locked or unavailable menu items: opaque grey, never faded.
inline constexpr std::uint32_t kLockedGrey = 0xFFAAAAAAu;

// The device and the shared quad of one screen draw. Every call tolerates
// a missing device or texture (an unloaded picture draws as nothing, an
// untextured quad as its plain colour).
struct ScreenCanvas {
  plat::GraphicsDevice* device = nullptr;
  plat::VertexBuffer* quad = nullptr;

  // `mirror` 0 flips the picture left to right.
  void Rect(plat::Texture* texture, float x0, float x1, float y0, float y1, std::uint32_t colour,
            int mirror = 1) const;
  // An untextured quad in a plain colour.
  void Fill(float x0, float x1, float y0, float y1, std::uint32_t colour) const;
  // A picture on a caller-held quad (eight floats, top-left first).
  void Points(plat::Texture* texture, const float* points, std::uint32_t colour) const;
  // A full-screen picture in two halves: the left 0..511 and the right
  // 511..639, both -16..495.
  void Halves(plat::Texture* const (&halves)[2], std::uint32_t colour) const;
  // Glyph runs (see DrawGlyphRow / DrawGlyphColumn).
  void GlyphRow(const Sprite* glyphs, int count, float size, float x, float y,
                std::uint32_t colour) const;
  void GlyphCells(const Sprite* glyphs, int count, float width, float height, float x, float y,
                  std::uint32_t colour) const;
  void SetDestBlend(plat::Blend blend) const;
};

ScreenCanvas CanvasOf(DeviceContext& context, RenderResources& resources);

// The front-end render-state set, when a state change or a device reset
// asked for it (each screen draw ends with it).
void FinishScreenDraw(const ScreenCanvas& canvas);


// The current state is `s`.
bool StateIs(GameState s);
