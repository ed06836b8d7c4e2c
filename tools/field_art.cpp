#include "tools/field_art.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packtool {
namespace {

constexpr float kPi = 3.14159265f;
const Colour kWhiteC{1, 1, 1, 1};

// A number from 0 to 1 that depends only on n.
float Hash01(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  return static_cast<float>(n & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// --- Where a piece stands in its picture and its layer.

struct Piece {
  int stage = 0;
  std::string layer;   // FAR, MIDDLE, NEAR or ISLAND
  int picture = 1;     // from 1
  float offsetX = 0;   // of this piece in its picture
  float width = 0;     // of the whole picture: the layer repeats with this period
};

Piece PieceOf(const AssetFile& file, const Canvas& c) {
  Piece p;
  const std::string& folder = file.row->folder;
  p.stage = folder.empty() ? 0 : folder.back() - '0';
  p.layer = file.row->caption;
  p.width = static_cast<float>(c.Width());
  if (file.row->groups > 0) {
    // Pieces of 512, 512 and 256 (stage 5: 512 and 256) side by side.
    p.picture = file.group;
    const int piece = file.number - 1;
    p.offsetX = 512.0f * static_cast<float>(piece);
    p.width = p.stage == 5 ? 768.0f : 1280.0f;
  } else if (file.number > 0) {
    p.picture = file.number;
  }
  return p;
}

// sin^2: 0 at both ends of a picture, so what a picture has of its own
// fades out before it meets its neighbour.
float Window(float x, float w) {
  const float s = std::sin(kPi * x / w);
  return s * s;
}

// A wave with a whole number of cycles over the picture: equal at both ends.
float Wave(float x, float w, int cycles, float phase) {
  return std::sin(2.0f * kPi * static_cast<float>(cycles) * x / w + phase);
}

// Fills column x from `top` down to `bottom` with a colour that darkens
// with depth; the top pixel is covered by its share.
void Column(Canvas& c, int x, float top, float bottom, Colour upper, Colour lower) {
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(c.Height(), static_cast<int>(std::ceil(bottom)));
  const float span = std::max(1.0f, bottom - top);
  for (int y = y0; y < y1; ++y) {
    const float cover = std::clamp(static_cast<float>(y) + 1.0f - top, 0.0f, 1.0f) *
                        std::clamp(bottom - static_cast<float>(y), 0.0f, 1.0f);
    c.Blend(x, y, Mix(upper, lower, (static_cast<float>(y) - top) / span), cover);
  }
}

// A ridge: for each pixel column, the height the function gives in
// picture coordinates, filled down to the bottom.
template <class Height>
void Ridge(Canvas& c, const Piece& p, Colour upper, Colour lower, Height&& height) {
  for (int x = 0; x < c.Width(); ++x) {
    const float px = p.offsetX + static_cast<float>(x) + 0.5f;
    Column(c, x, height(px), static_cast<float>(c.Height()), upper, lower);
  }
}

// The same hanging from the top.
template <class Depth>
void Hanging(Canvas& c, const Piece& p, Colour upper, Colour lower, Depth&& depth) {
  for (int x = 0; x < c.Width(); ++x) {
    const float px = p.offsetX + static_cast<float>(x) + 0.5f;
    Column(c, x, 0.0f, depth(px), upper, lower);
  }
}

// Draws f(x) at every repetition of a picture-space x that falls on this
// piece (objects on a picture's edge show on both sides of the join).
template <class F>
void AtPictureX(const Piece& p, float x, F&& f) {
  f(x - p.offsetX);
  if (x < 128.0f) f(x + p.width - p.offsetX);
  if (x > p.width - 128.0f) f(x - p.width - p.offsetX);
}

// --- Stage 1: the forest.

void Forest(Canvas& c, const Piece& p) {
  const float w = p.width, h = static_cast<float>(c.Height());
  const float seed = static_cast<float>(p.picture) * 1.7f;
  if (p.layer == "FAR") {
    c.VerticalGradient(Colour{0.45f, 0.72f, 0.95f, 1}, Colour{0.86f, 0.95f, 0.80f, 1});
    AtPictureX(p, 420.0f, [&](float x) { c.Glow(x, 90.0f, 150.0f, Colour{1, 0.95f, 0.7f, 1}, 0.8f); });
    Ridge(c, p, Colour{0.55f, 0.70f, 0.78f, 1}, Colour{0.62f, 0.78f, 0.74f, 1}, [&](float x) {
      return 300.0f + 26.0f * Wave(x, w, 2, 0.4f) + 14.0f * Wave(x, w, 7, 1.0f) + 20.0f * Window(x, w) * Wave(x, w, 3, seed);
    });
    Ridge(c, p, Colour{0.35f, 0.55f, 0.45f, 1}, Colour{0.30f, 0.48f, 0.36f, 1}, [&](float x) {
      return 360.0f + 18.0f * Wave(x, w, 3, 2.0f) + 9.0f * Wave(x, w, 11, 0.3f);
    });
    return;
  }
  if (p.layer == "MIDDLE") {
    // A treeline of round crowns on a dark wood; the end picture holds an
    // old giant tree.
    const Colour leaf{0.20f, 0.48f, 0.22f, 1}, deep{0.08f, 0.22f, 0.10f, 1};
    Ridge(c, p, leaf, deep, [&](float x) {
      return 330.0f + 16.0f * Wave(x, w, 4, 0.0f) + 10.0f * Wave(x, w, 13, 1.3f) +
             30.0f * Window(x, w) * Wave(x, w, 2, seed);
    });
    for (int j = 0; j <= 32; ++j) {
      const float x = 40.0f * static_cast<float>(j);
      const float r = 22.0f + 10.0f * Hash01(static_cast<std::uint32_t>(j % 32) + 11u);
      const float top = 318.0f + 16.0f * Wave(x, w, 4, 0.0f) + 10.0f * Wave(x, w, 13, 1.3f) +
                        30.0f * Window(x, w) * Wave(x, w, 2, seed);
      c.FillCircle(x - p.offsetX, top + 6.0f, r, Mix(leaf, kWhiteC, 0.08f));
      c.FillCircle(x - p.offsetX - r * 0.3f, top, r * 0.55f, Mix(leaf, kWhiteC, 0.2f));
    }
    if (p.picture == 5) {
      AtPictureX(p, 640.0f, [&](float x) {
        c.FillRoundRect(x - 34.0f, 150.0f, x + 34.0f, h, 12.0f, Colour{0.35f, 0.24f, 0.16f, 1});
        c.FillCircle(x, 140.0f, 120.0f, Colour{0.16f, 0.40f, 0.18f, 1});
        c.FillCircle(x - 60.0f, 120.0f, 60.0f, Colour{0.24f, 0.52f, 0.24f, 1});
        c.Glow(x + 40.0f, 110.0f, 40.0f, Colour{1, 1, 0.6f, 1}, 0.8f);
      });
    }
    return;
  }
  // NEAR: grass and ferns along the bottom, leaves hanging at the top.
  Ridge(c, p, Colour{0.30f, 0.62f, 0.25f, 1}, Colour{0.12f, 0.32f, 0.12f, 1}, [&](float x) {
    return 466.0f + 8.0f * Wave(x, w, 20, 0.0f) + 6.0f * Wave(x, w, 47, 1.0f);
  });
  Hanging(c, p, Colour{0.10f, 0.30f, 0.12f, 1}, Colour{0.22f, 0.50f, 0.22f, 0.9f}, [&](float x) {
    return 18.0f + 10.0f * Wave(x, w, 16, 0.5f) + 8.0f * std::max(0.0f, Wave(x, w, 5, seed)) * Window(x, w);
  });
  for (int j = 0; j < 3; ++j) {
    AtPictureX(p, 200.0f + 430.0f * static_cast<float>(j) + 40.0f * Hash01(static_cast<std::uint32_t>(p.picture * 7 + j)),
               [&](float x) { c.FillRoundRect(x - 9.0f, 360.0f, x + 9.0f, h, 6.0f, Colour{0.28f, 0.20f, 0.13f, 1}); });
  }
}

// --- Stage 2: the open sky.

void Clouds(Canvas& c, float x, float y, float size, Colour tint) {
  for (int k = 0; k < 5; ++k) {
    const float dx = (static_cast<float>(k) - 2.0f) * size * 0.45f;
    const float r = size * (0.45f + 0.2f * Hash01(static_cast<std::uint32_t>(k) + 3u));
    c.FillCircle(x + dx, y - r * 0.3f, r, tint);
  }
  c.FillRoundRect(x - size * 1.2f, y - size * 0.2f, x + size * 1.2f, y + size * 0.3f, size * 0.25f, tint);
}

void Sky(Canvas& c, const Piece& p) {
  const float w = p.width;
  if (p.layer == "FAR") {
    c.VerticalGradient(Colour{0.18f, 0.38f, 0.80f, 1}, Colour{0.70f, 0.86f, 1.0f, 1});
    Ridge(c, p, Colour{0.95f, 0.97f, 1.0f, 1}, Colour{0.80f, 0.86f, 0.96f, 1}, [&](float x) {
      return 410.0f + 14.0f * Wave(x, w, 6, 0.2f) + 10.0f * Wave(x, w, 17, 1.1f);
    });
    return;
  }
  if (p.layer == "MIDDLE") {
    // Pictures 6 and 7 (the keep) come after the far layer has gone at
    // frame 9000, which comes back behind the keep only and does not keep
    // pace with it: their clouds lie over a sky of their own.
    if (p.picture >= 6) c.VerticalGradient(Colour{0.18f, 0.38f, 0.80f, 1}, Colour{0.70f, 0.86f, 1.0f, 1});
    const Colour tint{1, 1, 1, 0.92f};
    for (int j = 0; j < 4; ++j) {
      const float x = 320.0f * static_cast<float>(j) + 160.0f;
      const float y = 120.0f + 240.0f * Hash01(static_cast<std::uint32_t>(p.picture * 13 + j));
      AtPictureX(p, x, [&](float at) { Clouds(c, at, y, 60.0f + 30.0f * Hash01(static_cast<std::uint32_t>(j + 40)), tint); });
    }
    if (p.picture == 7) {
      // The end picture: the floating keep where the boss waits.
      AtPictureX(p, 900.0f, [&](float x) {
        c.FillTriangle(x - 150.0f, 330.0f, x + 150.0f, 330.0f, x, 470.0f, Colour{0.45f, 0.38f, 0.32f, 1});
        c.FillRect(x - 100.0f, 200.0f, x + 100.0f, 330.0f, Colour{0.78f, 0.74f, 0.68f, 1});
        c.FillRect(x - 30.0f, 120.0f, x + 30.0f, 200.0f, Colour{0.70f, 0.66f, 0.60f, 1});
        c.FillTriangle(x - 40.0f, 120.0f, x + 40.0f, 120.0f, x, 70.0f, Colour{0.75f, 0.30f, 0.25f, 1});
      });
    }
    return;
  }
  // NEAR: streaks of wind.
  for (int j = 0; j < 16; ++j) {
    const float x = 80.0f * static_cast<float>(j);
    const float y = 40.0f + 430.0f * Hash01(static_cast<std::uint32_t>(j + 100));
    AtPictureX(p, x, [&](float at) { c.FillCapsule(at, y, at + 90.0f, y, 2.5f, Colour{1, 1, 1, 0.55f}); });
  }
}

// --- Stage 3: sea and floating islands.

void Island(Canvas& c, float cx, float cy, float size) {
  c.FillTriangle(cx - size, cy, cx + size, cy, cx + size * 0.1f, cy + size * 0.9f, Colour{0.42f, 0.33f, 0.26f, 1});
  c.FillEllipse(cx, cy, size, size * 0.16f, 0.0f, Colour{0.30f, 0.62f, 0.30f, 1});
  for (int k = -2; k <= 2; ++k) {
    const float x = cx + static_cast<float>(k) * size * 0.3f;
    c.FillRect(x - 3.0f, cy - size * 0.35f, x + 3.0f, cy, Colour{0.35f, 0.25f, 0.15f, 1});
    c.FillCircle(x, cy - size * 0.38f, size * 0.14f, Colour{0.22f, 0.55f, 0.28f, 1});
  }
}

void Sea(Canvas& c, const Piece& p) {
  const float w = p.width, h = static_cast<float>(c.Height());
  if (p.layer == "ISLAND") {
    Island(c, static_cast<float>(c.Width()) * 0.5f, h * 0.45f, static_cast<float>(c.Width()) * 0.4f);
    return;
  }
  if (p.layer == "FAR") {
    c.VerticalGradient(Colour{0.40f, 0.62f, 0.92f, 1}, Colour{0.95f, 0.90f, 0.80f, 1});
    Ridge(c, p, Colour{0.20f, 0.45f, 0.70f, 1}, Colour{0.06f, 0.18f, 0.40f, 1}, [](float) { return 290.0f; });
    AtPictureX(p, 640.0f + 200.0f * static_cast<float>(p.picture - 2), [&](float x) {
      c.Glow(x, 250.0f, 90.0f, Colour{1, 0.9f, 0.6f, 1}, 0.9f);
      for (int k = 0; k < 10; ++k) {
        const float y = 300.0f + 18.0f * static_cast<float>(k);
        c.FillRect(x - 40.0f + 3.0f * static_cast<float>(k), y, x + 40.0f - 3.0f * static_cast<float>(k), y + 4.0f,
                   Colour{1, 0.95f, 0.75f, 0.6f});
      }
    });
    return;
  }
  // NEAR: waves rolling along the bottom; the end picture brings a pier.
  for (int band = 0; band < 3; ++band) {
    const float base = 440.0f + 22.0f * static_cast<float>(band);
    const Colour top = Mix(Colour{0.35f, 0.65f, 0.90f, 1}, Colour{0.08f, 0.30f, 0.60f, 1}, 0.35f * static_cast<float>(band));
    Ridge(c, p, top, Colour{0.05f, 0.20f, 0.45f, 1}, [&](float x) {
      return base + 7.0f * Wave(x, w, 10 + 3 * band, static_cast<float>(band)) + 4.0f * Wave(x, w, 29, 0.7f);
    });
  }
  for (int j = 0; j < 20; ++j) {
    const float x = 64.0f * static_cast<float>(j);
    AtPictureX(p, x, [&](float at) { c.FillCapsule(at, 446.0f, at + 24.0f, 444.0f, 2.0f, Colour{1, 1, 1, 0.7f}); });
  }
  if (p.picture == 5) {
    AtPictureX(p, 900.0f, [&](float x) {
      c.FillRect(x - 200.0f, 420.0f, x + 200.0f, 432.0f, Colour{0.55f, 0.40f, 0.25f, 1});
      for (int k = -4; k <= 4; ++k) c.FillRect(x + 45.0f * static_cast<float>(k) - 4.0f, 432.0f, x + 45.0f * static_cast<float>(k) + 4.0f, h, Colour{0.40f, 0.28f, 0.18f, 1});
    });
  }
}

// --- Stage 4: the crystal cave.

void Crystal(Canvas& c, float x, float y, float size, float lean, Colour col) {
  const float tx = x + lean * size;
  c.FillTriangle(x - size * 0.35f, y, x + size * 0.35f, y, tx, y - size * 1.6f, col);
  c.FillTriangle(x - size * 0.05f, y, x + size * 0.35f, y, tx, y - size * 1.6f, Mix(col, kWhiteC, 0.4f));
  c.Glow(tx, y - size * 0.9f, size * 1.2f, col, 0.35f);
}

void Cave(Canvas& c, const Piece& p) {
  const float w = p.width, h = static_cast<float>(c.Height());
  const Colour rock{0.22f, 0.16f, 0.30f, 1}, dark{0.08f, 0.05f, 0.12f, 1};
  const Colour glow = HueShift(Colour{0.55f, 0.85f, 1.0f, 1}, static_cast<float>(p.picture) * 0.12f);
  if (p.layer == "FAR") {
    c.VerticalGradient(Colour{0.10f, 0.07f, 0.16f, 1}, Colour{0.20f, 0.12f, 0.28f, 1});
    for (int j = 0; j < 24; ++j) {
      const float x = 53.3333f * static_cast<float>(j);
      const float y = 60.0f + 400.0f * Hash01(static_cast<std::uint32_t>(j + 7));
      AtPictureX(p, x, [&](float at) { c.Glow(at, y, 10.0f + 14.0f * Hash01(static_cast<std::uint32_t>(j)), glow, 0.6f); });
    }
    return;
  }
  if (p.layer == "MIDDLE") {
    Hanging(c, p, dark, rock, [&](float x) {
      return 40.0f + 30.0f * std::max(0.0f, Wave(x, w, 9, 0.0f)) + 20.0f * Wave(x, w, 4, 1.0f) + 10.0f;
    });
    Ridge(c, p, rock, dark, [&](float x) { return 440.0f + 18.0f * Wave(x, w, 5, 0.6f) + 10.0f * Wave(x, w, 12, 2.0f); });
    for (int j = 0; j < 10; ++j) {
      const float x = 128.0f * static_cast<float>(j) + 64.0f;
      const float lean = Hash01(static_cast<std::uint32_t>(p.picture * 31 + j)) - 0.5f;
      AtPictureX(p, x, [&](float at) {
        Crystal(c, at, 450.0f, 18.0f + 16.0f * Hash01(static_cast<std::uint32_t>(j + 90)), lean, glow);
        c.FillTriangle(at + 30.0f, 50.0f, at + 56.0f, 50.0f, at + 43.0f, 130.0f + 50.0f * Window(at + p.offsetX, w), rock);
      });
    }
    if (p.picture == 6) {
      // The end picture: the heart of the cave.
      AtPictureX(p, 900.0f, [&](float x) {
        for (int k = -2; k <= 2; ++k) Crystal(c, x + 40.0f * static_cast<float>(k), 450.0f, 50.0f - 10.0f * std::abs(static_cast<float>(k)), 0.1f * static_cast<float>(k), glow);
      });
    }
    return;
  }
  // NEAR: heavy rock at the top and the bottom.
  Hanging(c, p, dark, rock, [&](float x) { return 14.0f + 22.0f * std::max(0.0f, Wave(x, w, 3, 0.4f)) + 8.0f * Wave(x, w, 11, 0.0f) + 8.0f; });
  Ridge(c, p, rock, dark, [&](float x) { return h - 30.0f - 30.0f * std::max(0.0f, Wave(x, w, 4, 1.5f)); });
}

// --- Stage 5: ruins seen from above, scrolling down. Pictures join top
// to bottom; the glow pictures (6 to 10) trace the shapes of 1 to 5.

void RuinShapes(Canvas& c, const Piece& p, int design, bool glow) {
  const Colour stone{0.62f, 0.58f, 0.50f, 1}, edge{0.36f, 0.33f, 0.28f, 1};
  const Colour light{0.45f, 0.95f, 1.0f, 1};
  auto block = [&](float x0, float y0, float x1, float y1) {
    const float l = x0 - p.offsetX, r = x1 - p.offsetX;
    if (glow) {
      // The block's outline as a band of light.
      const float cx = (l + r) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (r - l) * 0.5f, hy = (y1 - y0) * 0.5f;
      auto outline = [=](float width) {
        return [=](float x, float y) {
          const float d = std::max(std::abs(x - cx) - hx, std::abs(y - cy) - hy);
          return std::abs(d) - width;
        };
      };
      c.FillSdf(l - 10.0f, y0 - 10.0f, r + 10.0f, y1 + 10.0f, WithAlpha(light, 0.3f), outline(7.0f));
      c.FillSdf(l - 4.0f, y0 - 4.0f, r + 4.0f, y1 + 4.0f, WithAlpha(light, 0.9f), outline(2.0f));
    } else {
      c.FillRect(l, y0, r, y1, edge);
      c.FillRect(l + 4.0f, y0 + 4.0f, r - 4.0f, y1 - 4.0f, stone);
    }
  };
  // Walls along both sides, broken where the design says; pillars between.
  for (int row = 0; row < 4; ++row) {
    const float y = 128.0f * static_cast<float>(row);
    if ((design + row) % 3 != 0) block(0.0f, y, 56.0f, y + 128.0f);
    if ((design * 2 + row) % 3 != 1) block(712.0f, y, 768.0f, y + 128.0f);
  }
  const int pillars = 2 + design % 3;
  for (int k = 0; k < pillars; ++k) {
    const float x = 140.0f + 480.0f * static_cast<float>(k) / static_cast<float>(std::max(1, pillars - 1));
    const float y = 60.0f + 100.0f * static_cast<float>((k + design) % 4);
    block(x - 28.0f, y, x + 28.0f, y + 56.0f);
  }
}

void Ruins(Canvas& c, const Piece& p) {
  if (p.layer == "FAR") {
    c.Clear(Colour{0.30f, 0.27f, 0.24f, 1});
    for (int y = 0; y < c.Height(); y += 64) {
      for (int x = 0; x < c.Width(); x += 64) {
        const float shade = 0.9f + 0.15f * Hash01(static_cast<std::uint32_t>((x + static_cast<int>(p.offsetX)) * 7 + y * 13 + p.picture));
        c.FillRect(static_cast<float>(x) + 2.0f, static_cast<float>(y) + 2.0f, static_cast<float>(x) + 62.0f,
                   static_cast<float>(y) + 62.0f, Scaled(Colour{0.40f, 0.36f, 0.31f, 1}, shade));
      }
    }
    // A rune circle in the middle of the picture's height.
    AtPictureX(p, 384.0f, [&](float x) {
      c.StrokeCircle(x, 256.0f, 150.0f, 4.0f, Colour{0.50f, 0.80f, 0.90f, 0.6f});
      c.StrokeCircle(x, 256.0f, 110.0f, 2.0f, Colour{0.50f, 0.80f, 0.90f, 0.5f});
    });
    return;
  }
  if (p.layer == "MIDDLE") {
    if (p.picture == 11) {
      // The sealed gate at the end of the ruins.
      c.FillRect(120.0f - p.offsetX, 80.0f, 648.0f - p.offsetX, 440.0f, Colour{0.45f, 0.41f, 0.36f, 1});
      c.StrokeCircle(384.0f - p.offsetX, 260.0f, 140.0f, 8.0f, Colour{0.6f, 0.9f, 1.0f, 1});
      c.Glow(384.0f - p.offsetX, 260.0f, 120.0f, Colour{0.6f, 0.9f, 1.0f, 1}, 0.7f);
      return;
    }
    const bool glow = p.picture >= 6;
    RuinShapes(c, p, glow ? p.picture - 5 : p.picture, glow);
    return;
  }
  // NEAR: ivy hanging over the walls and drifting leaves.
  for (int k = 0; k < 12; ++k) {
    const float x = 768.0f * Hash01(static_cast<std::uint32_t>(p.picture * 17 + k));
    const float y = 512.0f * Hash01(static_cast<std::uint32_t>(p.picture * 29 + k));
    c.FillEllipse(x - p.offsetX, y, 9.0f, 4.0f, static_cast<float>(k), Colour{0.35f, 0.60f, 0.25f, 0.9f});
  }
  for (float y = 0.0f; y < 512.0f; y += 32.0f) {
    c.FillCircle(20.0f - p.offsetX + 10.0f * std::sin(y * 0.05f), y, 14.0f, Colour{0.22f, 0.45f, 0.18f, 0.9f});
    c.FillCircle(748.0f - p.offsetX + 10.0f * std::cos(y * 0.05f), y, 14.0f, Colour{0.22f, 0.45f, 0.18f, 0.9f});
  }
}

// --- Stage 6: the path of chains through the twilight.

void Twilight(Canvas& c, const Piece& p) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  if (p.layer == "FAR") {
    c.VerticalGradient(Colour{0.10f, 0.08f, 0.25f, 1}, Colour{0.85f, 0.45f, 0.40f, 1});
    for (int k = 0; k < 30; ++k) {
      const float x = w * Hash01(static_cast<std::uint32_t>(p.picture * 101 + k));
      const float y = h * 0.5f * Hash01(static_cast<std::uint32_t>(p.picture * 57 + k));
      c.Glow(x, y, 5.0f, kWhiteC, 0.8f);
    }
    return;
  }
  if (p.layer == "NEAR") {
    // Additive light: soft beams and motes on black.
    c.Clear(Colour{0, 0, 0, 1});
    for (int k = 0; k < 4; ++k) {
      const float x0 = 128.0f * static_cast<float>(k);
      for (int y = 0; y < c.Height(); ++y) {
        for (int dx = -24; dx <= 24; ++dx) {
          const int x = static_cast<int>(x0 + static_cast<float>(y) * 0.5f) % c.Width() + dx;
          const float fall = 1.0f - std::abs(static_cast<float>(dx)) / 24.0f;
          c.AddLight((x + c.Width()) % c.Width(), y, Colour{1.0f, 0.85f, 0.6f, 1}, fall * fall * 0.25f);
        }
      }
    }
    return;
  }
  // MIDDLE: 1 to 11 a crossing of the stone path with chains, so the path
  // joins whichever side the next piece comes; 12 a round platform; any
  // other a lone pillar.
  const Colour stone{0.55f, 0.52f, 0.60f, 1}, dark{0.30f, 0.28f, 0.36f, 1}, chain{0.80f, 0.75f, 0.45f, 1};
  if (p.picture <= 11) {
    const float m = w * 0.5f, half = w * 0.13f;
    c.FillRect(0, m - half, w, m + half, dark);
    c.FillRect(m - half, 0, m + half, h, dark);
    c.FillRect(0, m - half + 6.0f, w, m + half - 6.0f, stone);
    c.FillRect(m - half + 6.0f, 0, m + half - 6.0f, h, stone);
    for (float t = 10.0f; t < w; t += 32.0f) {
      c.StrokeCircle(t, m - half - 10.0f, 9.0f, 3.0f, chain);
      c.StrokeCircle(t + 16.0f, m + half + 10.0f, 9.0f, 3.0f, chain);
    }
    c.StrokeCircle(m, m, half * 1.6f, 5.0f, chain);
    c.Glow(m, m, half * 1.2f, HueShift(Colour{1.0f, 0.7f, 0.4f, 1}, static_cast<float>(p.picture) * 0.05f), 0.6f);
  } else if (p.picture == 12) {
    c.FillCircle(w * 0.5f, h * 0.5f, w * 0.45f, dark);
    c.FillCircle(w * 0.5f, h * 0.5f, w * 0.40f, stone);
    c.StrokeCircle(w * 0.5f, h * 0.5f, w * 0.30f, 4.0f, chain);
  } else {
    c.FillRoundRect(w * 0.25f, h * 0.1f, w * 0.75f, h, 10.0f, dark);
    c.FillRoundRect(w * 0.3f, h * 0.1f, w * 0.7f, h, 8.0f, stone);
  }
}

}  // namespace

void PaintScenery(Canvas& c, const AssetFile& file) {
  const Piece p = PieceOf(file, c);
  switch (p.stage) {
    case 1:
      Forest(c, p);
      break;
    case 2:
      Sky(c, p);
      break;
    case 3:
      Sea(c, p);
      break;
    case 4:
      Cave(c, p);
      break;
    case 5:
      Ruins(c, p);
      break;
    default:
      Twilight(c, p);
      break;
  }
}

}  // namespace packtool

// ===================================================================== HUD

namespace packtool {
namespace {

bool Named(const AssetFile& f, const char* part) { return f.name.find(part) != std::string::npos; }

// A frame whose windows stay clear: the gauges drawn before it show
// through. `windows` are in canvas pixels.
struct Window2 {
  float x0, y0, x1, y1;
};

void HollowPanel(Canvas& c, Colour fill, Colour rim, const std::vector<Window2>& windows) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float radius = std::min(w, h) * 0.18f;
  auto inWindow = [&](float x, float y) {
    for (const Window2& r : windows) {
      if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    }
    return false;
  };
  c.FillSdf(0, 0, w, h, fill, [&](float x, float y) {
    if (inWindow(x, y)) return 1.0f;
    const float dx = std::abs(x - w * 0.5f) - (w * 0.5f - radius - 1.0f);
    const float dy = std::abs(y - h * 0.5f) - (h * 0.5f - radius - 1.0f);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
  });
  for (const Window2& r : windows) {
    const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f, hx = (r.x1 - r.x0) * 0.5f, hy = (r.y1 - r.y0) * 0.5f;
    c.FillSdf(r.x0 - 4.0f, r.y0 - 4.0f, r.x1 + 4.0f, r.y1 + 4.0f, rim, [=](float x, float y) {
      const float d = std::max(std::abs(x - cx) - hx, std::abs(y - cy) - hy);
      return std::abs(d - 1.0f) - 1.2f;
    });
  }
}

void Bar(Canvas& c, float x0, float y0, float x1, float y1, Colour base) {
  for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
    const float t = (static_cast<float>(x) - x0) / std::max(1.0f, x1 - x0);
    const Colour col = Mix(Scaled(base, 0.7f), Mix(base, kWhiteC, 0.35f), t);
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
      const float v = (static_cast<float>(y) - y0) / std::max(1.0f, y1 - y0);
      const float shade = v < 0.3f ? 1.25f : (v > 0.8f ? 0.75f : 1.0f);
      c.Blend(x, y, Scaled(col, shade), 1.0f);
    }
  }
}

}  // namespace

void PaintHud(Canvas& c, const AssetFile& file, TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Colour base = FromArgb(file.row->colour);
  const Colour fill{0.06f, 0.08f, 0.16f, 0.55f}, rim{0.85f, 0.88f, 1.0f, 0.95f};
  if (Named(file, "_STG_LR_GAUGE")) {
    // On screen (8, 10)-(282, 74); the life bar lies at x 20..270, y 15..25,
    // the special bar at x 51..246, y 35.5..43.5.
    const float sx = w / 274.0f, sy = h / 64.0f;
    auto win = [&](float x0, float y0, float x1, float y1) {
      return Window2{(x0 - 8.0f) * sx, (y0 - 10.0f) * sy, (x1 - 8.0f) * sx, (y1 - 10.0f) * sy};
    };
    const std::vector<Window2> windows = {win(20, 15, 270, 25), win(51, 35.5f, 246, 43.5f)};
    HollowPanel(c, fill, rim, windows);
    text.DrawCentred(c, "LIFE", (20 - 8) * sx, (45 - 10) * sy, (60 - 8) * sx, (58 - 10) * sy, kWhiteC);
    text.DrawCentred(c, "ARS MAGNA", (150 - 8) * sx, (45 - 10) * sy, (246 - 8) * sx, (58 - 10) * sy, kWhiteC);
    return;
  }
  if (Named(file, "_STG_BOSS_LIFEFRAME")) {
    // On screen (2, 416)-(639, 479); the bars' band is y 440..463.
    const float sx = w / 637.0f, sy = h / 63.0f;
    std::vector<Window2> windows;
    auto add = [&](float x0, float x1) { windows.push_back({(x0 - 2.0f) * sx, (440 - 416) * sy, (x1 - 2.0f) * sx, (463 - 416) * sy}); };
    if (Named(file, "_LONG")) {
      add(17.0f, 625.3f);
    } else if (Named(file, "_4")) {
      for (int i = 0; i < 4; ++i) add(17.0f + 153.0f * static_cast<float>(i), 167.0f + 153.0f * static_cast<float>(i));
    } else {
      for (int i = 0; i < 3; ++i) add(17.0f + 203.0f * static_cast<float>(i), 218.3f + 203.0f * static_cast<float>(i));
    }
    HollowPanel(c, fill, rim, windows);
    text.DrawCentred(c, "BOSS", (17 - 2) * sx, (418 - 416) * sy, (80 - 2) * sx, (438 - 416) * sy, Colour{1, 0.8f, 0.7f, 1});
    return;
  }
  if (Named(file, "_STG_BOSS_LIFEGAUGE")) {
    // Drawn with its u inset by 0.109375 on each side, over y 420..483 (the
    // long bar 416.5..479.5): the bar fills the inner width in the band the
    // frame leaves open.
    const float inset = w * 0.109375f;
    const bool longBar = Named(file, "_LONG");
    const float top = (longBar ? 440.0f - 416.5f : 440.0f - 420.0f) * h / 63.0f;
    Bar(c, inset, top, w - inset, top + 23.0f * h / 63.0f, base);
    return;
  }
  if (Named(file, "_STG_DA_GAUGE")) {
    // The ring samples one row of this picture (its v runs past the bottom):
    // every row alike, bright in the middle of the ring's width.
    for (int x = 0; x < c.Width(); ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / w;
      const float core = 1.0f - std::abs(u - 0.5f) * 2.0f;
      for (int y = 0; y < c.Height(); ++y) c.Blend(x, y, WithAlpha(Mix(base, kWhiteC, core * 0.6f), 0.35f + 0.65f * core), 1.0f);
    }
    return;
  }
  if (Named(file, "_STG_SLASH_OBJECT")) {
    c.FillRoundRect(2, 2, w - 2, h - 2, w * 0.18f, WithAlpha(Colour{0.08f, 0.10f, 0.20f, 1}, 0.7f));
    c.FillSdf(0, 0, w, h, rim, [&](float x, float y) {
      const float d = std::max(std::abs(x - w * 0.5f) - (w * 0.5f - 4.0f), std::abs(y - h * 0.5f) - (h * 0.5f - 4.0f));
      return std::abs(d) - 1.5f;
    });
    return;
  }
  // The life and special gauges: a bar over the whole picture (the strip's
  // v runs over the full height).
  Bar(c, 0, 0, w, h, base);
}

// ================================================================ heroine

namespace {

const Colour kSkinC{1.0f, 0.87f, 0.76f, 1.0f};
const Colour kInkC{0.08f, 0.06f, 0.12f, 1.0f};

// The figure faces right; `lean` tips the body forward, `arm` is the staff
// arm's angle (0 straight ahead, negative up), `bob` lifts her.
void Figure(Canvas& c, Colour base, float lean, float arm, float bob, float cape, bool downed) {
  // She fills most of her 128-pixel square.
  const float s = static_cast<float>(std::min(c.Width(), c.Height())) / 128.0f * 1.2f;
  const float cx = 52.0f * s, cy = 54.0f * s + bob * s;
  const Colour dark = Scaled(base, 0.55f);
  auto rot = [&](float x, float y) {  // about the waist
    const float ca = std::cos(lean), sa = std::sin(lean);
    return std::pair<float, float>{cx + (x * ca - y * sa) * s, cy + (x * sa + y * ca) * s};
  };
  // Cape streaming behind.
  {
    auto [ax, ay] = rot(-6, -26);
    auto [bx, by] = rot(-48 - cape * 6.0f, 6 + cape * 8.0f);
    auto [dx, dy] = rot(-8, 24);
    c.FillTriangle(ax, ay, bx, by, dx, dy, WithAlpha(dark, 0.95f));
  }
  // Skirt and body.
  {
    auto [ax, ay] = rot(0, -22);
    auto [bx, by] = rot(-24, 36);
    auto [dx, dy] = rot(22, 32);
    c.FillTriangle(ax, ay, bx, by, dx, dy, base);
    auto [tx, ty] = rot(0, -20);
    c.FillEllipse(tx, ty, 10.0f * s, 16.0f * s, lean, Mix(base, kWhiteC, 0.25f));
  }
  // Legs.
  {
    auto [a1, b1] = rot(-8, 32);
    auto [a2, b2] = rot(-14, 52);
    c.FillCapsule(a1, b1, a2, b2, 3.5f * s, kSkinC);
    auto [d1, e1] = rot(8, 30);
    auto [d2, e2] = rot(16, 48);
    c.FillCapsule(d1, e1, d2, e2, 3.5f * s, kSkinC);
  }
  // Head and hair.
  {
    auto [hx, hy] = rot(0, -40);
    c.FillCircle(hx - 5.0f * s, hy + 1.0f * s, 17.0f * s, dark);
    c.FillCircle(hx, hy, 13.5f * s, kSkinC);
    c.FillEllipse(hx - 6.0f * s, hy - 10.0f * s, 16.0f * s, 8.0f * s, -0.3f + lean, dark);
    if (downed) {
      c.FillCapsule(hx + 3.0f * s, hy - 1.0f * s, hx + 9.0f * s, hy - 1.0f * s, 1.2f * s, kInkC);
    } else {
      c.FillCircle(hx + 6.5f * s, hy - 1.0f * s, 2.2f * s, kInkC);
    }
  }
  // Arm and staff with a glowing tip.
  {
    auto [ax, ay] = rot(4, -16);
    const float hx = ax + std::cos(arm) * 26.0f * s, hy = ay + std::sin(arm) * 26.0f * s;
    c.FillCapsule(ax, ay, hx, hy, 3.8f * s, kSkinC);
    const float sa = arm - 1.3f;
    const float tx = hx + std::cos(sa) * 26.0f * s, ty = hy + std::sin(sa) * 26.0f * s;
    c.FillCapsule(hx - std::cos(sa) * 20.0f * s, hy - std::sin(sa) * 20.0f * s, tx, ty, 2.8f * s,
                  Colour{0.55f, 0.35f, 0.2f, 1});
    c.Glow(tx, ty, 12.0f * s, Mix(base, kWhiteC, 0.5f), 1.0f);
  }
}

}  // namespace

void PaintHeroinePose(Canvas& c, Colour base, const AssetFile& file) {
  const std::string& name = file.name;
  const int count = std::max(1, file.row->last);
  const float t = static_cast<float>(std::max(0, file.number - 1)) / static_cast<float>(count);
  if (name.find("Down") != std::string::npos) {
    // Tumbling: the figure on her side, limp.
    Figure(c, Scaled(base, 0.8f), 1.2f + 0.4f * t, 1.4f, 4.0f, 1.0f, true);
    return;
  }
  if (name.find("CrossRange") != std::string::npos) {
    // The staff sweeps from over her head down in front of her.
    Figure(c, base, 0.15f, -1.6f + 2.4f * t, 0.0f, 1.0f - t, false);
    return;
  }
  if (name.find("Turn") != std::string::npos) {
    Figure(c, base, -0.2f, 0.6f, -2.0f, -1.0f, false);
    return;
  }
  // Flight: she bobs, her cape flutters, the staff sways.
  const float phase = t * 2.0f * kPi;
  Figure(c, base, 0.08f, -0.5f + 0.35f * std::sin(phase), 4.0f * std::sin(phase), std::sin(phase + 1.0f), false);
}

void PaintSlash(Canvas& c, Colour base, const AssetFile& file) {
  // A crescent that opens over the frames and fades.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const int count = std::max(1, file.row->last);
  const float t = static_cast<float>(std::max(0, file.number - 1)) / static_cast<float>(count);
  const float r = std::min(w, h) * (0.38f + 0.08f * t);
  const float cx = w * 0.35f, cy = h * 0.5f;
  const float fade = 1.0f - 0.6f * t;
  c.FillSdf(0, 0, w, h, WithAlpha(Mix(base, kWhiteC, 0.6f), fade), [&](float x, float y) {
    const float outer = std::hypot(x - cx, y - cy) - r;
    const float inner = r * 0.8f - std::hypot(x - cx + r * 0.25f, y - cy);
    const float side = cx - x;  // only the front half
    return std::max(std::max(outer, inner), side);
  });
  c.Glow(cx + r * 0.8f, cy, r * 0.6f, base, 0.6f * fade);
}

void PaintRubble(Canvas& c, Colour base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Colour stone = Mix(base, Colour{0.45f, 0.40f, 0.38f, 1}, 0.5f);
  c.FillTriangle(w * 0.15f, h * 0.35f, w * 0.75f, h * 0.1f, w * 0.9f, h * 0.7f, stone);
  c.FillTriangle(w * 0.15f, h * 0.35f, w * 0.9f, h * 0.7f, w * 0.35f, h * 0.9f, Scaled(stone, 0.7f));
  c.FillTriangle(w * 0.4f, h * 0.3f, w * 0.72f, h * 0.18f, w * 0.6f, h * 0.5f, Mix(stone, kWhiteC, 0.3f));
}

}  // namespace packtool
