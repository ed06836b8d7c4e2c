/*
 * Paints placeholder pictures into a float RGBA buffer with straight alpha, four values per pixel,
 * row by row. Shapes pass FillSdf a bounding box and a distance function in pixels, negative
 * inside the shape and positive outside. Glow adds light pixel by pixel instead, and the gradient
 * and fades work on whole rows. Resampled copies a rectangle of a finished canvas into a new one
 * of another size.
 */
#include "tools/canvas.h"

namespace packtool {

Colour FromArgb(std::uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
          static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

// t is not clamped, so a value outside 0..1 runs past the two colours; the callers here stay
// within it.
Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Colour Scaled(Colour c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
          std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Colour WithAlpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

Colour HueShift(Colour c, float turn) {
  // Rotation about the grey axis.
  const float angle = turn * 6.2831853f;
  const float cosA = std::cos(angle);
  const float sinA = std::sin(angle);
  // Each output channel's weights sum to cosA + 3k = 1, so greys keep their value. A turn of 1/3
  // gives m0 = 0, m1 = 0, m2 = 1, which moves red to green.
  const float k = (1.0f - cosA) / 3.0f;
  const float s = std::sqrt(1.0f / 3.0f) * sinA;
  const float m0 = cosA + k, m1 = k - s, m2 = k + s;
  return {std::clamp(c.r * m0 + c.g * m1 + c.b * m2, 0.0f, 1.0f),
          std::clamp(c.r * m2 + c.g * m0 + c.b * m1, 0.0f, 1.0f),
          std::clamp(c.r * m1 + c.g * m2 + c.b * m0, 0.0f, 1.0f), c.a};
}

// Starts as transparent black. The cast comes first so that the product is computed in size_t, not
// int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void Canvas::Clear(Colour c) {
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
    px_[i + 3] = c.a;
  }
}

// Lays the colour over the pixel. Half-covering white over opaque black gives mid grey at alpha 1;
// over a clear pixel it gives full white at alpha 0.5, because dividing by oa keeps the colour
// from darkening.
void Canvas::Blend(int x, int y, Colour c, float cover) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
  const float da = p[3];
  const float oa = sa + da * (1.0f - sa);
  // With both source and pixel clear the division below would be by zero.
  if (oa <= 0.0f) return;
  p[0] = (c.r * sa + p[0] * da * (1.0f - sa)) / oa;
  p[1] = (c.g * sa + p[1] * da * (1.0f - sa)) / oa;
  p[2] = (c.b * sa + p[2] * da * (1.0f - sa)) / oa;
  p[3] = oa;
}

// Light raises alpha as well as colour, and c.a is not read. On an opaque black pixel, white at
// amount 0.5 gives share 0.5 and a channel of 0.5 + 0.15 = 0.65; the extra 0.3 term brightens
// beyond a plain mix.
void Canvas::AddLight(int x, int y, Colour c, float amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0.0f) return;
  float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // Keep straight alpha: blend the colour in by the light's share.
  const float add = std::clamp(amount, 0.0f, 1.0f);
  const float oa = std::min(1.0f, p[3] + add);
  const float share = oa > 0.0f ? add / oa : 0.0f;
  p[0] = std::min(1.0f, p[0] * (1.0f - share) + c.r * share + c.r * add * 0.3f);
  p[1] = std::min(1.0f, p[1] * (1.0f - share) + c.g * share + c.g * add * 0.3f);
  p[2] = std::min(1.0f, p[2] * (1.0f - share) + c.b * share + c.b * add * 0.3f);
  p[3] = oa;
}

void Canvas::Erase(int x, int y, float amount) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Only alpha drops; the colour stays in the buffer.
  px_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] *= 1.0f - std::clamp(amount, 0.0f, 1.0f);
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Colour c) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
  FillSdf(x0, y0, x1, y1, c, [=](float x, float y) {
    const float dx = std::abs(x - cx) - hx;
    const float dy = std::abs(y - cy) - hy;
    // The larger overshoot of the two axes decides, which keeps the corners square.
    return std::max(dx, dy);
  });
}

void Canvas::FillRoundRect(float x0, float y0, float x1, float y1, float radius, Colour c) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Measures to an inner box shrunk by the radius, then grows it back. For 100 by 40 with radius
  // 10 the half sizes are 40 and 10, and the centre gives -10 - 10 = -20, its distance to the top
  // edge. The radius must not exceed half the shorter side, or these turn negative.
  const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
  FillSdf(x0, y0, x1, y1, c, [=](float x, float y) {
    const float dx = std::max(std::abs(x - cx) - hx, 0.0f);
    const float dy = std::max(std::abs(y - cy) - hy, 0.0f);
    const float inside = std::min(std::max(std::abs(x - cx) - hx, std::abs(y - cy) - hy), 0.0f);
    return std::sqrt(dx * dx + dy * dy) + inside - radius;
  });
}

void Canvas::FillCircle(float cx, float cy, float r, Colour c) {
  FillSdf(cx - r, cy - r, cx + r, cy + r, c,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, float angle, Colour c) {
  const float cosA = std::cos(angle), sinA = std::sin(angle);
  // The larger radius bounds the ellipse at any angle, given in radians. Both radii must be
  // non-zero, since the distance divides by them.
  const float m = std::max(rx, ry);
  FillSdf(cx - m, cy - m, cx + m, cy + m, c, [=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float u = (dx * cosA + dy * sinA) / rx;
    const float v = (-dx * sinA + dy * cosA) / ry;
    // Distance estimate scaled back to pixels by the smaller radius.
    return (std::sqrt(u * u + v * v) - 1.0f) * std::min(rx, ry);
  });
}

void Canvas::FillCapsule(float ax, float ay, float bx, float by, float r, Colour c) {
  const float x0 = std::min(ax, bx) - r, x1 = std::max(ax, bx) + r;
  const float y0 = std::min(ay, by) - r, y1 = std::max(ay, by) + r;
  const float ex = bx - ax, ey = by - ay;
  // The floor keeps the division finite when both ends coincide; the capsule is then a circle.
  const float len2 = std::max(ex * ex + ey * ey, 1e-6f);
  FillSdf(x0, y0, x1, y1, c, [=](float x, float y) {
    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / len2, 0.0f, 1.0f);
    return std::hypot(x - (ax + ex * t), y - (ay + ey * t)) - r;
  });
}

void Canvas::FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Colour c) {
  const float x0 = std::min({ax, bx, cx}), x1 = std::max({ax, bx, cx});
  const float y0 = std::min({ay, by, cy}), y1 = std::max({ay, by, cy});
  // Orientation so that inside is on the same side of every edge.
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  const float sign = area < 0.0f ? -1.0f : 1.0f;
  auto edge = [sign](float px, float py, float qx, float qy, float x, float y) {
    const float ex = qx - px, ey = qy - py;
    const float len = std::max(std::hypot(ex, ey), 1e-6f);
    // Positive outside the edge, in pixels.
    return -sign * (ex * (y - py) - ey * (x - px)) / len;
  };
  FillSdf(x0, y0, x1, y1, c, [=](float x, float y) {
    return std::max({edge(ax, ay, bx, by, x, y), edge(bx, by, cx, cy, x, y),
                     edge(cx, cy, ax, ay, x, y)});
  });
}

void Canvas::StrokeCircle(float cx, float cy, float r, float width, Colour c) {
  const float m = r + width;
  // The band is centred on r and reaches width / 2 to each side.
  FillSdf(cx - m, cy - m, cx + m, cy + m, c,
          [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; });
}

void Canvas::Glow(float cx, float cy, float r, Colour c, float strength) {
  const int x0 = std::max(0, static_cast<int>(cx - r) - 1);
  const int x1 = std::min(width_, static_cast<int>(cx + r) + 2);
  const int y0 = std::max(0, static_cast<int>(cy - r) - 1);
  const int y1 = std::min(height_, static_cast<int>(cy + r) + 2);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / r;
      if (d >= 1.0f) continue;
      // Light falls off with the square: halfway out a quarter of the strength is left. The inner
      // third also whitens towards the centre.
      const float fall = (1.0f - d) * (1.0f - d);
      AddLight(x, y, Mix(c, Colour{1, 1, 1, 1}, std::max(0.0f, 1.0f - d * 3.0f)), fall * strength);
    }
  }
}

// Overwrites colour and alpha, so it has to come before anything painted on top. Dividing by
// height - 1 makes the last row exactly the bottom colour.
void Canvas::VerticalGradient(Colour top, Colour bottom) {
  for (int y = 0; y < height_; ++y) {
    const Colour c = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, height_ - 1)));
    for (int x = 0; x < width_; ++x) {
      float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

// Rows above y0 keep their alpha and those past y1 become clear. From 10 to 20, row 14 has its
// centre at 14.5, so t is 0.45 and 0.55 of its alpha stays.
void Canvas::FadeRows(float y0, float y1) {
  for (int y = 0; y < height_; ++y) {
    const float t = (static_cast<float>(y) + 0.5f - y0) / std::max(1.0f, y1 - y0);
    if (t <= 0.0f) continue;
    const float keep = std::clamp(1.0f - t, 0.0f, 1.0f);
    for (int x = 0; x < width_; ++x) px_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] *= keep;
  }
}

void Canvas::ScaleAlpha(float k) {
  for (std::size_t i = 3; i < px_.size(); i += 4) px_[i] *= k;
}

namespace {

// Weight of source cell [i, i + 1) inside [a, b).
float Overlap(int i, float a, float b) {
  // An interval that misses the cell would come out negative, hence the floor at 0. Cell 2 against
  // [2.25, 2.75) weighs 0.5.
  return std::max(0.0f, std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i)));
}

}  // namespace

Canvas Resampled(const Canvas& source, float x0, float y0, float x1, float y1, int width,
                 int height) {
  Canvas out(width, height);
  // Source pixels per output pixel: 100 columns into 50 give 2, so output column 3 averages source
  // columns 6 and 7. Below 1 the picture is enlarged, and neighbouring outputs share a source
  // pixel.
  const float sx = (x1 - x0) / static_cast<float>(width);
  const float sy = (y1 - y0) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    const float a0 = y0 + sy * static_cast<float>(y), a1 = a0 + sy;
    const int r0 = std::max(0, static_cast<int>(std::floor(a0)));
    const int r1 = std::min(source.Height(), static_cast<int>(std::ceil(a1)));
    for (int x = 0; x < width; ++x) {
      const float b0 = x0 + sx * static_cast<float>(x), b1 = b0 + sx;
      const int c0 = std::max(0, static_cast<int>(std::floor(b0)));
      const int c1 = std::min(source.Width(), static_cast<int>(std::ceil(b1)));
      float sum[4] = {0, 0, 0, 0};
      float area = 0.0f;
      for (int r = r0; r < r1; ++r) {
        const float wy = Overlap(r, a0, a1);
        for (int c = c0; c < c1; ++c) {
          const float w = wy * Overlap(c, b0, b1);
          const float* p = source.Pixel(c, r);
          // Colours are weighted by alpha so that clear pixels don't tint the edges: opaque red
          // averaged with clear black stays pure red at alpha 0.5.
          sum[0] += p[0] * p[3] * w;
          sum[1] += p[1] * p[3] * w;
          sum[2] += p[2] * p[3] * w;
          sum[3] += p[3] * w;
          area += w;
        }
      }
      // Leaves the output pixel clear when its footprint misses the source or holds only clear
      // pixels; this also guards both divisions.
      if (area <= 0.0f || sum[3] <= 0.0f) continue;
      // Alpha is averaged over the covered area alone, so a footprint overhanging the source's
      // border isn't thinned. The output is still clear here, so Blend stores the colour as it is.
      out.Blend(x, y, Colour{sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3] / area}, 1.0f);
    }
  }
  return out;
}

}  // namespace packtool
