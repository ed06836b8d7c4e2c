// A small RGBA canvas for painting placeholder pictures: straight alpha in
// floats, shapes given by signed distance (negative inside) so their edges
// come out smooth.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace packtool {

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};

Colour FromArgb(std::uint32_t argb);
Colour Mix(Colour a, Colour b, float t);
Colour Scaled(Colour c, float k);  // rgb times k, clamped
Colour WithAlpha(Colour c, float a);
// Hue turned by `turn` (0..1 of a circle), keeping lightness roughly.
Colour HueShift(Colour c, float turn);

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const float* Pixel(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }

  void Clear(Colour c);
  // Source-over with coverage `cover` (0..1).
  void Blend(int x, int y, Colour c, float cover);
  // Adds light: colour times amount, alpha raised alike (for glows).
  void AddLight(int x, int y, Colour c, float amount);
  // Clears the pixel by `amount` (0..1): 1 leaves it fully transparent.
  void Erase(int x, int y, float amount);

  // Fills a shape given by its signed distance in pixels over the box
  // [x0, x1) x [y0, y1) (clipped to the canvas); sample points are pixel
  // centres.
  template <class Sdf>
  void FillSdf(float x0, float y0, float x1, float y1, Colour c, Sdf&& sdf) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
      for (int x = ix0; x < ix1; ++x) {
        const float d = sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover > 0.0f) Blend(x, y, c, cover);
      }
    }
  }

  void FillRect(float x0, float y0, float x1, float y1, Colour c);
  void FillCircle(float cx, float cy, float r, Colour c);
  void FillEllipse(float cx, float cy, float rx, float ry, float angle, Colour c);
  void FillCapsule(float ax, float ay, float bx, float by, float r, Colour c);
  void FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Colour c);
  void StrokeCircle(float cx, float cy, float r, float width, Colour c);
  void FillRoundRect(float x0, float y0, float x1, float y1, float radius, Colour c);
  // A soft disc of light: full at the centre, falling to nothing at r.
  void Glow(float cx, float cy, float r, Colour c, float strength);
  // A vertical gradient over the whole canvas.
  void VerticalGradient(Colour top, Colour bottom);
  // Multiplies the alpha of every row from y0 down by a fall from 1 to 0 at
  // y1 (a picture that fades out at its foot).
  void FadeRows(float y0, float y1);
  // Multiplies every pixel's alpha by k.
  void ScaleAlpha(float k);

 private:
  int width_;
  int height_;
  std::vector<float> px_;
};

// The part x0..x1, y0..y1 of `source` (pixels, fractions allowed) scaled to
// width x height, each new pixel the area average of what it covers (with
// its alpha weighing its colour). For shrinking: every new pixel should
// cover at least one source pixel.
Canvas Resampled(const Canvas& source, float x0, float y0, float x1, float y1, int width,
                 int height);

}  // namespace packtool
