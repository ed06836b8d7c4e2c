#include "tools/placeholder_art.h"

#include <cmath>
#include <string>

#include "tools/dds_file.h"
#include "tools/field_art.h"

namespace packtool {
namespace {

constexpr float kPi = 3.14159265f;
const Colour kTransparent{0, 0, 0, 0};
const Colour kInk{0.08f, 0.06f, 0.12f, 1.0f};
const Colour kSkin{1.0f, 0.87f, 0.76f, 1.0f};
const Colour kWhiteC{1, 1, 1, 1};

struct Frame {
  int index = 0;    // 0-based position in its series
  int count = 1;    // pictures in the series
  float phase = 0;  // index / count, 0..1
};

Frame FrameOf(const AssetFile& file) {
  const AssetRow& row = *file.row;
  Frame f;
  // The pieces of one picture are painted alike: they are cut from it.
  if (row.last > 0 && row.pieceOf.Empty()) {
    f.index = file.number - 1;
    f.count = row.last;
  }
  f.phase = static_cast<float>(f.index) / static_cast<float>(std::max(1, f.count));
  return f;
}

// The series variant of a two-picture menu item: 1 or 2.
int VariantOf(const AssetFile& file) { return file.number == 2 ? 2 : 1; }

// A pair of pictures (a two-picture series, or two per group) of which one
// is the highlighted look.
bool IsPair(const AssetRow& row) { return row.last == 2 && (row.groups > 0 || row.first == 1); }
bool Highlighted(const AssetFile& file) {
  return IsPair(*file.row) && VariantOf(file) == file.row->highlight;
}

// Where the canvas lies on screen: canvas pixel = (screen - origin) x scale.
// Without a screen rectangle the canvas is the picture itself.
struct Space {
  float x0 = 0, y0 = 0, scale = 1;
  bool onScreen = false;
  float X(float sx) const { return (sx - x0) * scale; }
  float Y(float sy) const { return (sy - y0) * scale; }
};

struct Box {
  float x0, y0, x1, y1;
};

// The caption's box on the canvas: where the screen leaves it room, else
// the whole canvas.
Box CaptionBox(const Canvas& c, const AssetRow& row, const Space& space) {
  if (space.onScreen && !row.captionAt.Empty()) {
    const ScreenRect& r = row.captionAt;
    return {space.X(r.x0), space.Y(r.y0), space.X(r.x1), space.Y(r.y1)};
  }
  return {0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height())};
}

void DrawCaption(Canvas& c, TextPainter& text, const std::string& caption, const Box& b,
                 Colour colour, float maxPixels = 1e9f) {
  if (!caption.empty()) text.DrawCentred(c, caption, b.x0, b.y0, b.x1, b.y1, colour, maxPixels);
}

void PaintGlow(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float r = 0.48f * std::min(w, h) * (0.7f + 0.3f * std::cos(f.phase * 2.0f * kPi));
  const Colour col = HueShift(base, f.phase * 0.08f);
  c.Glow(w * 0.5f, h * 0.5f, r, col, 1.4f);
  if (f.count > 1) {
    // Sparks orbiting with the frame number, so an animation shows.
    for (int k = 0; k < 3; ++k) {
      const float a = f.phase * 2.0f * kPi + static_cast<float>(k) * 2.0f * kPi / 3.0f;
      c.Glow(w * 0.5f + std::cos(a) * r * 0.55f, h * 0.5f + std::sin(a) * r * 0.55f, r * 0.3f,
             kWhiteC, 0.9f);
    }
  }
}

void PaintRing(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float m = std::min(w, h);
  const float cx = w * 0.5f, cy = h * 0.5f;
  const float r = m * (0.36f + 0.06f * f.phase);
  c.Glow(cx, cy, m * 0.5f, WithAlpha(base, 1.0f), 0.35f);
  c.StrokeCircle(cx, cy, r, std::max(1.5f, m / 20.0f), base);
  c.StrokeCircle(cx, cy, r * 0.72f, std::max(1.0f, m / 40.0f), WithAlpha(base, 0.8f));
  // Runes turning with the frame.
  for (int k = 0; k < 6; ++k) {
    const float a = f.phase * kPi / 3.0f + static_cast<float>(k) * kPi / 3.0f;
    c.FillCircle(cx + std::cos(a) * r * 0.86f, cy + std::sin(a) * r * 0.86f,
                 std::max(1.0f, m / 28.0f), kWhiteC);
  }
}

// A creature facing left, wings beating with the frame.
void PaintEnemy(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 128.0f;
  const float cx = w * 0.5f, cy = h * 0.5f;
  const float beat = std::sin(f.phase * 2.0f * kPi);
  const Colour col = HueShift(base, f.phase * 0.05f);
  const Colour wing = WithAlpha(Mix(col, kWhiteC, 0.35f), 0.85f);
  c.FillEllipse(cx + 10 * s, cy - 18 * s - beat * 14 * s, 30 * s, 12 * s, -0.5f - beat * 0.5f, wing);
  c.FillEllipse(cx + 10 * s, cy + 18 * s + beat * 14 * s, 30 * s, 12 * s, 0.5f + beat * 0.5f, wing);
  if (w > h * 1.5f) {
    // Wide pictures (knights, swords): a long body.
    c.FillEllipse(cx, cy, w * 0.42f, h * 0.3f, 0.0f, col);
  } else {
    c.FillEllipse(cx, cy, 34 * s, 28 * s, 0.0f, col);
  }
  c.FillEllipse(cx + 6 * s, cy + 6 * s, 20 * s, 12 * s, 0.0f, Scaled(col, 0.7f));
  // Eye and mouth on the left.
  c.FillCircle(cx - 16 * s, cy - 8 * s, 8 * s, kWhiteC);
  c.FillCircle(cx - 19 * s, cy - 8 * s, 4 * s, kInk);
  c.FillTriangle(cx - 34 * s, cy + 6 * s, cx - 20 * s, cy + 2 * s, cx - 22 * s, cy + 12 * s, kInk);
}

// A centipede segment pointing up (the game turns it to the heading):
// pictures 0 to 3 the head with its jaws opening and closing, 4 to 6 the
// body with its legs stepping, 7 the tail with its sting.
void PaintSegment(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 64.0f;
  const float cx = w * 0.5f, cy = h * 0.5f;
  const Colour shell = HueShift(base, 0.02f * static_cast<float>(f.index));
  const Colour dark = Scaled(shell, 0.55f);
  const float step = std::sin(static_cast<float>(f.index) * 2.1f);
  // Legs to both sides, swinging with the step.
  for (int side : {-1, 1}) {
    const float sx = static_cast<float>(side);
    for (int k = -1; k <= 1; k += 2) {
      const float swing = static_cast<float>(k) * 5.0f * s * step * sx;
      c.FillCapsule(cx + sx * 10 * s, cy + static_cast<float>(k) * 5 * s, cx + sx * 28 * s,
                    cy + static_cast<float>(k) * 9 * s + swing, 1.8f * s, dark);
    }
  }
  if (f.index <= 3) {
    c.FillEllipse(cx, cy + 2 * s, 17 * s, 19 * s, 0.0f, shell);
    const float open = 0.25f + 0.2f * static_cast<float>(f.index % 2);
    for (int side : {-1, 1}) {
      const float sx = static_cast<float>(side);
      c.FillTriangle(cx + sx * 4 * s, cy - 14 * s, cx + sx * 13 * s, cy - 12 * s,
                     cx + sx * (6 + 14 * open) * s, cy - 29 * s, kInk);
      c.FillCircle(cx + sx * 7 * s, cy - 5 * s, 4.5f * s, kWhiteC);
      c.FillCircle(cx + sx * 7 * s, cy - 6 * s, 2.2f * s, kInk);
    }
  } else if (f.index <= 6) {
    c.FillEllipse(cx, cy, 16 * s, 14 * s, 0.0f, shell);
    c.FillEllipse(cx, cy - 3 * s, 11 * s, 6 * s, 0.0f, Mix(shell, kWhiteC, 0.3f));
  } else {
    c.FillEllipse(cx, cy - 4 * s, 13 * s, 12 * s, 0.0f, shell);
    c.FillTriangle(cx - 8 * s, cy + 4 * s, cx + 8 * s, cy + 4 * s, cx, cy + 29 * s, dark);
  }
}

// Pictures 0 to 3: a knight facing left raising its sword arm over the
// series; 4 to 8: the blade of each phase of the swing, in the shape it
// strikes with, across the picture that stands 170 pixels ahead of the
// knight (the knight's hand off its right edge).
void PaintKnight(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = w / 256.0f;
  const float cx = w * 0.5f, cy = h * 0.5f;
  if (f.index >= 4) {
    static constexpr float kBlades[5][3][2] = {{{60, 0}, {117, -32}, {117, 32}},
                                               {{-20, 0}, {108, -32}, {108, 32}},
                                               {{-104, 0}, {100, -32}, {100, 32}},
                                               {{-106, 0}, {-8, -16}, {-8, 16}},
                                               {{-116, 0}, {-14, -4}, {-14, 4}}};
    const auto& b = kBlades[f.index - 4];
    const Colour steel{0.85f, 0.92f, 1.0f, 1.0f};
    c.Glow(cx + (b[0][0] + b[1][0]) * 0.5f * s, cy, 60 * s, WithAlpha(steel, 0.7f), 0.5f);
    c.FillTriangle(cx + b[0][0] * s, cy + b[0][1] * s, cx + b[1][0] * s, cy + b[1][1] * s, cx + b[2][0] * s,
                   cy + b[2][1] * s, steel);
    return;
  }
  const Colour armour = Mix(base, Colour{0.75f, 0.78f, 0.85f, 1}, 0.6f);
  const Colour dark = Scaled(armour, 0.5f);
  // Legs, body, shield on the back, helmet with its slit facing left.
  c.FillRect(cx - 12 * s, cy + 22 * s, cx - 4 * s, cy + 56 * s, dark);
  c.FillRect(cx + 4 * s, cy + 22 * s, cx + 12 * s, cy + 56 * s, dark);
  c.FillRoundRect(cx - 20 * s, cy - 24 * s, cx + 20 * s, cy + 26 * s, 8 * s, armour);
  c.FillEllipse(cx + 24 * s, cy, 12 * s, 26 * s, 0.0f, Scaled(base, 0.8f));
  c.FillCircle(cx, cy - 38 * s, 15 * s, armour);
  c.FillRect(cx - 15 * s, cy - 41 * s, cx - 2 * s, cy - 36 * s, kInk);
  c.FillTriangle(cx - 4 * s, cy - 52 * s, cx + 4 * s, cy - 52 * s, cx + 8 * s, cy - 64 * s, base);
  // The sword arm: lowered at first, raised behind the head by picture 3.
  const float lift = static_cast<float>(f.index) / 3.0f;
  const float ax = cx - 16 * s, ay = cy - 14 * s;
  const float hx = ax - (26 - 30 * lift) * s, hy = ay + (18 - 44 * lift) * s;
  c.FillCapsule(ax, ay, hx, hy, 5 * s, armour);
  c.FillCapsule(hx, hy, hx - (40 - 20 * lift) * s, hy - (10 + 30 * lift) * s, 3 * s, Colour{0.85f, 0.92f, 1.0f, 1});
}

// A large figure: cloak, crowned head, arms raised by the frame.
void PaintBoss(Canvas& c, Colour base, const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 256.0f;
  const float cx = w * 0.5f, cy = h * 0.5f + std::sin(f.phase * 2.0f * kPi) * 6 * s;
  const Colour col = HueShift(base, f.phase * 0.06f);
  const Colour dark = Scaled(col, 0.45f);
  c.Glow(cx, cy, 120 * s, WithAlpha(col, 1.0f), 0.35f);
  c.FillTriangle(cx, cy - 60 * s, cx - 70 * s, cy + 110 * s, cx + 70 * s, cy + 110 * s, dark);
  c.FillTriangle(cx, cy - 40 * s, cx - 45 * s, cy + 100 * s, cx + 45 * s, cy + 100 * s, col);
  // Arms swing from lowered to raised over the series.
  const float lift = -0.4f + 1.6f * f.phase;
  for (int side : {-1, 1}) {
    const float sx = static_cast<float>(side);
    c.FillCapsule(cx + sx * 24 * s, cy - 30 * s, cx + sx * (24 + 60 * std::cos(lift)) * s,
                  cy - 30 * s - 60 * std::sin(lift) * s, 9 * s, col);
  }
  c.FillCircle(cx, cy - 78 * s, 26 * s, kSkin);
  c.FillCircle(cx - 9 * s, cy - 80 * s, 4 * s, kInk);
  c.FillCircle(cx + 9 * s, cy - 80 * s, 4 * s, kInk);
  c.FillTriangle(cx - 24 * s, cy - 100 * s, cx - 12 * s, cy - 128 * s, cx, cy - 102 * s,
                 Colour{1, 0.85f, 0.2f, 1});
  c.FillTriangle(cx, cy - 102 * s, cx + 12 * s, cy - 128 * s, cx + 24 * s, cy - 100 * s,
                 Colour{1, 0.85f, 0.2f, 1});
}

// A standing figure for the novel and the select screen; the picture
// number changes the expression and pose.
void PaintStand(Canvas& c, Colour base, int picture, bool bright) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w / 256.0f, h / 512.0f);
  const float cx = w * 0.5f;
  const float top = h - 500.0f * s;
  const Colour col = bright ? Mix(base, kWhiteC, 0.25f) : base;
  const Colour hair = Scaled(col, 0.5f);
  // Dress and body.
  c.FillTriangle(cx, top + 150 * s, cx - 110 * s, top + 500 * s, cx + 110 * s, top + 500 * s, col);
  c.FillRoundRect(cx - 45 * s, top + 140 * s, cx + 45 * s, top + 280 * s, 20 * s, col);
  // Arms: raised, on hips or down by picture.
  const float armUp = static_cast<float>(picture % 3) * 0.6f;
  for (int side : {-1, 1}) {
    const float sx = static_cast<float>(side);
    c.FillCapsule(cx + sx * 45 * s, top + 160 * s, cx + sx * (70 + 20 * armUp) * s,
                  top + (300 - 90 * armUp) * s, 12 * s, kSkin);
  }
  // Head, hair, face.
  c.FillCircle(cx, top + 90 * s, 72 * s, hair);
  c.FillCircle(cx, top + 100 * s, 58 * s, kSkin);
  c.FillEllipse(cx, top + 50 * s, 66 * s, 26 * s, 0.0f, hair);
  const float eye = picture % 2 == 0 ? 9.0f : 3.0f;  // open or smiling
  c.FillEllipse(cx - 22 * s, top + 100 * s, 7 * s, eye * s, 0.0f, kInk);
  c.FillEllipse(cx + 22 * s, top + 100 * s, 7 * s, eye * s, 0.0f, kInk);
  const float mouth = static_cast<float>(picture % 4) * 3.0f + 2.0f;
  c.FillEllipse(cx, top + 130 * s, 10 * s, mouth * s, 0.0f, Colour{0.7f, 0.2f, 0.25f, 1});
}

void PaintPanel(Canvas& c, Colour base, const std::string& caption, TextPainter& text,
                const Frame& f, const Box& captionBox, bool pair, bool highlighted) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float radius = std::min(w, h) * 0.12f;
  Colour fill = WithAlpha(HueShift(base, f.phase * 0.1f), 0.8f);
  // Of a pair the highlighted one is bright and solid, the other dimmed.
  if (pair) fill = highlighted ? WithAlpha(Mix(base, kWhiteC, 0.15f), 0.95f) : WithAlpha(Scaled(base, 0.45f), 0.85f);
  const Colour rim = pair && highlighted ? Colour{1, 0.9f, 0.35f, 1} : Mix(fill, kWhiteC, 0.5f);
  c.FillRoundRect(1, 1, w - 1, h - 1, radius, rim);
  const float border = std::max(2.0f, std::min(w, h) / 24.0f);
  c.FillRoundRect(border, border, w - border, h - border, radius, fill);
  std::string label = caption;
  if (!pair && f.count > 1 && !label.empty()) label += std::string(" ") + std::to_string(f.index + 1);
  const Box& b = captionBox;
  DrawCaption(c, text, label, b, pair && !highlighted ? Colour{0.8f, 0.8f, 0.85f, 1} : kWhiteC,
              (b.y1 - b.y0) * 0.45f);
}

void PaintBackdrop(Canvas& c, Colour base, const AssetFile& file, const std::string& caption,
                   TextPainter& text) {
  // One full-screen scene; the game draws it in two pieces.
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Colour col = HueShift(base, static_cast<float>(file.group) * 0.13f);
  c.VerticalGradient(Scaled(Mix(col, kWhiteC, 0.2f), 0.5f), Scaled(col, 1.0f));
  // Large shapes laid across the whole scene.
  for (int k = 0; k < 5; ++k) {
    const float x = w * (0.1f + 0.2f * static_cast<float>(k));
    c.FillCircle(x, h * (0.55f + 0.08f * static_cast<float>(k % 2)), w * 0.11f,
                 WithAlpha(Mix(col, kWhiteC, 0.4f), 0.35f));
  }
  std::string label = caption;
  if (file.group > 0) label = std::string("BG ") + std::to_string(file.group);
  DrawCaption(c, text, label, Box{0, h * 0.05f, w, h * 0.18f}, WithAlpha(kWhiteC, 0.85f), h * 0.094f);
}

void PaintGauge(Canvas& c, Colour base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  for (int x = 0; x < c.Width(); ++x) {
    const float t = static_cast<float>(x) / std::max(1.0f, w - 1);
    const Colour col = Mix(Scaled(base, 0.6f), Mix(base, kWhiteC, 0.4f), t);
    c.FillRect(static_cast<float>(x), h * 0.15f, static_cast<float>(x + 1), h * 0.85f, col);
  }
  c.FillRect(0, h * 0.15f, w, h * 0.3f, WithAlpha(kWhiteC, 0.35f));
}

// A hollow frame: the gauge drawn before it shows through the middle.
void PaintFrame(Canvas& c, Colour base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float edge = std::min(w, h) * 0.28f;
  const float radius = std::min(w, h) * 0.3f;
  c.FillRoundRect(1, 1, w - 1, h - 1, radius, Mix(base, kWhiteC, 0.45f));
  c.FillRoundRect(edge * 0.3f, edge * 0.3f, w - edge * 0.3f, h - edge * 0.3f, radius * 0.8f, base);
  // Cut the middle out.
  const float hx = w * 0.5f - edge, hy = h * 0.5f - edge;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const float dx = std::abs(static_cast<float>(x) + 0.5f - w * 0.5f) - hx;
      const float dy = std::abs(static_cast<float>(y) + 0.5f - h * 0.5f) - hy;
      const float d = std::max(dx, dy);
      if (d < 0.5f) c.Erase(x, y, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

// An arrow pointing down (the game mirrors it for the arrow up).
void PaintArrow(Canvas& c, Colour base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  c.Glow(w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f, WithAlpha(base, 1.0f), 0.4f);
  c.FillTriangle(w * 0.12f, h * 0.22f, w * 0.88f, h * 0.22f, w * 0.5f, h * 0.86f, Mix(base, kWhiteC, 0.3f));
  c.FillTriangle(w * 0.3f, h * 0.32f, w * 0.7f, h * 0.32f, w * 0.5f, h * 0.66f, kWhiteC);
}

// A suit's tab: wands, cups, swords or pentacles by the caption's letter.
void PaintSuit(Canvas& c, Colour base, const std::string& suit) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float s = std::min(w, h) / 64.0f;
  c.FillRoundRect(2 * s, 2 * s, w - 2 * s, h - 2 * s, 12 * s, Mix(base, kWhiteC, 0.5f));
  c.FillRoundRect(5 * s, 5 * s, w - 5 * s, h - 5 * s, 10 * s, Scaled(base, 0.45f));
  const Colour ink = Mix(base, kWhiteC, 0.65f);
  const float cx = w * 0.5f, cy = h * 0.5f;
  const char k = suit.empty() ? 'W' : suit[0];
  if (k == 'W') {
    // A staff with leaves.
    c.FillCapsule(cx - 12 * s, cy + 18 * s, cx + 12 * s, cy - 18 * s, 3.5f * s, Colour{0.7f, 0.45f, 0.25f, 1});
    c.FillEllipse(cx + 6 * s, cy - 16 * s, 6 * s, 3 * s, -0.8f, Colour{0.4f, 0.85f, 0.4f, 1});
    c.FillEllipse(cx - 4 * s, cy - 4 * s, 6 * s, 3 * s, 0.6f, Colour{0.4f, 0.85f, 0.4f, 1});
  } else if (k == 'C') {
    // A goblet.
    c.FillEllipse(cx, cy - 9 * s, 14 * s, 11 * s, 0.0f, ink);
    c.FillRect(cx - 16 * s, cy - 22 * s, cx + 16 * s, cy - 9 * s, Scaled(base, 0.45f));
    c.FillRect(cx - 14 * s, cy - 14 * s, cx + 14 * s, cy - 9 * s, ink);
    c.FillRect(cx - 2.5f * s, cy, cx + 2.5f * s, cy + 14 * s, ink);
    c.FillRoundRect(cx - 11 * s, cy + 12 * s, cx + 11 * s, cy + 18 * s, 3 * s, ink);
  } else if (k == 'S') {
    // A sword, point up.
    c.FillTriangle(cx - 4 * s, cy + 6 * s, cx + 4 * s, cy + 6 * s, cx, cy - 24 * s, ink);
    c.FillCapsule(cx - 12 * s, cy + 8 * s, cx + 12 * s, cy + 8 * s, 2.5f * s, Colour{1, 0.85f, 0.3f, 1});
    c.FillCapsule(cx, cy + 8 * s, cx, cy + 20 * s, 2.5f * s, Colour{0.7f, 0.45f, 0.25f, 1});
  } else {
    // A coin with a star.
    c.FillCircle(cx, cy, 20 * s, Colour{1, 0.85f, 0.3f, 1});
    c.FillCircle(cx, cy, 16 * s, Colour{0.85f, 0.65f, 0.15f, 1});
    for (int i = 0; i < 5; ++i) {
      const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
      const float b = a + 2 * kPi * 2 / 5;
      c.FillTriangle(cx, cy, cx + std::cos(a) * 13 * s, cy + std::sin(a) * 13 * s,
                     cx + std::cos(b) * 13 * s, cy + std::sin(b) * 13 * s, Colour{1, 0.95f, 0.6f, 1});
    }
  }
}

// A round emblem over its caption inside the box; the rest of the picture
// is left clear for what the screen draws there.
void PaintBadge(Canvas& c, Colour base, const std::string& caption, TextPainter& text, const Box& b) {
  const float bw = b.x1 - b.x0, bh = b.y1 - b.y0;
  const float r = std::min(bw * 0.5f, bh * 0.68f * 0.5f);
  const float cx = (b.x0 + b.x1) * 0.5f, cy = b.y0 + r + bh * 0.02f;
  c.FillRoundRect(b.x0, b.y0, b.x1, b.y1, std::min(bw, bh) * 0.2f, WithAlpha(Scaled(base, 0.35f), 0.8f));
  c.FillCircle(cx, cy, r, Mix(base, kWhiteC, 0.55f));
  c.FillCircle(cx, cy, r * 0.86f, Scaled(base, 0.75f));
  const Colour ink = kWhiteC;
  const float u = r / 40.0f;
  if (caption == "CROSS") {
    // Two blades crossed.
    c.FillCapsule(cx - 22 * u, cy + 22 * u, cx + 22 * u, cy - 22 * u, 4 * u, ink);
    c.FillCapsule(cx - 22 * u, cy - 22 * u, cx + 22 * u, cy + 22 * u, 4 * u, ink);
  } else {
    // Three shots flying right.
    for (int k = -1; k <= 1; ++k) {
      const float y = cy + static_cast<float>(k) * 14 * u;
      c.FillCapsule(cx - 22 * u, y, cx + 8 * u, y, 3 * u, WithAlpha(ink, 0.8f));
      c.FillTriangle(cx + 6 * u, y - 8 * u, cx + 6 * u, y + 8 * u, cx + 24 * u, y, ink);
    }
  }
  DrawCaption(c, text, caption, Box{b.x0, cy + r, b.x1, b.y1}, kWhiteC);
}

// The name banner: its caption on a band at the top, a dark row for the
// name written over it, and a light foot for the dark texts below.
void PaintRibbon(Canvas& c, Colour base, const std::string& caption, TextPainter& text,
                 const Space& space, const Box& captionBox) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float radius = h * 0.12f;
  c.FillRoundRect(1, 1, w - 1, h - 1, radius, Mix(base, kWhiteC, 0.5f));
  c.FillRoundRect(4, 4, w - 4, h - 4, radius, base);
  // The name row (y 305..329 at glyph size 24) and the foot from y 346.
  const float nameTop = space.Y(298.0f), nameBottom = space.Y(337.0f);
  c.FillRect(4, nameTop, w - 4, nameBottom, Scaled(base, 0.35f));
  c.FillRoundRect(4, space.Y(344.0f), w - 4, h - 4, radius, Mix(base, kWhiteC, 0.8f));
  DrawCaption(c, text, caption, captionBox, kWhiteC);
}

// Light paper for a window whose text is dark.
void PaintWindow(Canvas& c, Colour base) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float m = std::min(w, h);
  c.FillRoundRect(1, 1, w - 1, h - 1, m * 0.12f, Mix(base, kWhiteC, 0.3f));
  c.FillRoundRect(m * 0.04f, m * 0.04f, w - m * 0.04f, h - m * 0.04f, m * 0.1f,
                  Colour{0.98f, 0.95f, 0.88f, 1});
  c.FillRect(m * 0.12f, h - m * 0.1f, w - m * 0.12f, h - m * 0.09f, WithAlpha(base, 0.4f));
}

void PaintBeam(Canvas& c, Colour base, const Frame& f) {
  const int w = c.Width(), h = c.Height();
  const bool vertical = h > w;
  const float across = static_cast<float>(vertical ? w : h);
  const float pulse = 0.75f + 0.25f * std::cos(f.phase * 2.0f * kPi);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float p = vertical ? static_cast<float>(x) : static_cast<float>(y);
      const float d = std::abs(p + 0.5f - across * 0.5f) / (across * 0.5f * pulse);
      if (d >= 1.0f) continue;
      const float fall = 1.0f - d;
      c.AddLight(x, y, Mix(base, kWhiteC, std::max(0.0f, 1.0f - d * 2.5f)), fall * fall * 1.3f);
    }
  }
}

void PaintCard(Canvas& c, Colour base, const AssetFile& file, TextPainter& text, const Space& space) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const int card = file.number;  // 1..56
  static const char* const kSuits[4] = {"WANDS", "CUPS", "SWORDS", "PENTACLES"};
  static const char* const kRanks[14] = {"I",    "II",   "III",    "IV",    "V",
                                         "VI",   "VII",  "VIII",   "IX",    "X",
                                         "PAGE", "KNIGHT", "QUEEN", "KING"};
  const int suit = (card - 1) / 14 % 4;
  const int rank = (card - 1) % 14;
  const Colour col = HueShift(base, static_cast<float>(suit) * 0.25f);
  // A tall card inside the part of the picture the screen shows (it runs
  // past the screen's right edge).
  Box b{w * 0.05f, h * 0.02f, w * 0.72f, h * 0.97f};
  if (space.onScreen) b = {space.X(318.0f), space.Y(58.0f), space.X(606.0f), space.Y(446.0f)};
  const float cw = b.x1 - b.x0, ch = b.y1 - b.y0;
  const float u = cw / 256.0f;
  c.FillRoundRect(b.x0, b.y0, b.x1, b.y1, 16 * u, Mix(col, kWhiteC, 0.6f));
  c.FillRoundRect(b.x0 + 8 * u, b.y0 + 8 * u, b.x1 - 8 * u, b.y1 - 8 * u, 12 * u, Scaled(col, 0.6f));
  c.StrokeCircle(b.x0 + cw * 0.5f, b.y0 + ch * 0.48f, cw * 0.34f, 4 * u, Mix(col, kWhiteC, 0.5f));
  text.DrawCentred(c, kRanks[rank], b.x0, b.y0 + ch * 0.3f, b.x1, b.y0 + ch * 0.66f, kWhiteC, 90 * u);
  text.DrawCentred(c, kSuits[suit], b.x0, b.y0 + ch * 0.76f, b.x1, b.y0 + ch * 0.9f, kWhiteC, 36 * u);
  text.DrawCentred(c, std::string("No.") + std::to_string(card), b.x0, b.y0 + ch * 0.05f, b.x1,
                   b.y0 + ch * 0.18f, kWhiteC, 32 * u);
}

void PaintIcon(Canvas& c, Colour base, const std::string& caption, TextPainter& text,
               const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float m = std::min(w, h);
  const Colour col = HueShift(base, f.phase * 0.2f);
  c.FillRoundRect(1, 1, w - 1, h - 1, m * 0.2f, Mix(col, kWhiteC, 0.5f));
  const float b = std::max(1.5f, m / 12.0f);
  c.FillRoundRect(b, b, w - b, h - b, m * 0.18f, Scaled(col, 0.55f));
  text.DrawCentred(c, caption, 0, 0, w, h, kWhiteC);
}

void PaintWord(Canvas& c, Colour base, const std::string& caption, TextPainter& text,
               bool highlighted, const Box& b) {
  const Colour col = highlighted ? Mix(base, Colour{1, 0.9f, 0.3f, 1}, 0.6f) : base;
  const float bw = b.x1 - b.x0, bh = b.y1 - b.y0;
  if (highlighted) {
    c.FillRect(b.x0 + bw * 0.05f, b.y0 + bh * 0.86f, b.x1 - bw * 0.05f, b.y0 + bh * 0.94f,
               WithAlpha(col, 0.8f));
  }
  DrawCaption(c, text, caption, b, col);
}

void PaintDigit(Canvas& c, Colour base, const AssetFile& file, TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const int key = file.row->groups > 0 ? file.group : file.number;
  const std::string digit = key == 11 ? std::string("%") : std::to_string((key - 1) % 10);
  const Colour col = Highlighted(file) ? Mix(base, Colour{1, 0.85f, 0.2f, 1}, 0.7f) : base;
  text.DrawCentred(c, digit, 0, 0, w, h, col, h);
}

Colour StandColour(int character) {
  static const std::uint32_t kColours[11] = {0xFFFF78C8u, 0xFF4A7BFFu, 0xFF5AE070u, 0xFFFFD24Au,
                                             0xFFB060FFu, 0xFFFF8A2Au, 0xFF50E8FFu, 0xFFE04040u,
                                             0xFF909090u, 0xFFC0A070u, 0xFFF0F0F0u};
  return FromArgb(kColours[(std::max(character, 1) - 1) % 11]);
}

// Paints the look of the file on a canvas of any size.
void PaintLook(Canvas& c, const AssetFile& file, TextPainter& text, const Space& space) {
  const AssetRow& row = *file.row;
  const Colour base = FromArgb(row.colour);
  const Frame f = FrameOf(file);
  const std::string caption = CaptionOf(file);
  const Box box = CaptionBox(c, row, space);
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  switch (row.look) {
    case Look::Glow:
      PaintGlow(c, base, f);
      break;
    case Look::Ring:
      PaintRing(c, base, f);
      DrawCaption(c, text, caption, box, kWhiteC);
      // A translucent colour makes the whole ring faint (light laid over
      // other pictures).
      if (base.a < 1.0f) c.ScaleAlpha(base.a);
      break;
    case Look::Heroine:
      PaintHeroinePose(c, base, file);
      break;
    case Look::Enemy:
      PaintEnemy(c, base, f);
      break;
    case Look::Segment:
      PaintSegment(c, base, f);
      break;
    case Look::Knight:
      PaintKnight(c, base, f);
      break;
    case Look::Boss:
      PaintBoss(c, base, f);
      break;
    case Look::Digit:
      PaintDigit(c, base, file, text);
      break;
    case Look::Word:
      // Menu pairs: one picture of the two is the highlighted look.
      PaintWord(c, base, caption, text, Highlighted(file), box);
      break;
    case Look::Panel:
      PaintPanel(c, base, caption, text, f, box, IsPair(row), Highlighted(file));
      break;
    case Look::Tile:
      PaintScenery(c, file);
      break;
    case Look::Backdrop:
      PaintBackdrop(c, base, file, caption, text);
      break;
    case Look::Gauge:
      PaintGauge(c, base);
      break;
    case Look::Beam:
      PaintBeam(c, base, f);
      break;
    case Look::Card:
      PaintCard(c, base, file, text, space);
      break;
    case Look::Stand: {
      const int character = row.groups > 0 ? file.group : 1;
      // Select-screen portraits: variant 1 is the chosen look; they fade
      // out at the foot, where the screen writes its texts.
      const bool select = row.folder == "other";
      PaintStand(c, StandColour(character), select ? 0 : file.number - 1,
                 select && file.number == 1);
      if (select) c.FadeRows(h * 0.72f, h * 0.97f);
      if (!caption.empty()) {
        const Box b = row.captionAt.Empty() ? Box{0, h * 0.86f, w, h} : box;
        DrawCaption(c, text, caption, b, kWhiteC, 40.0f * space.scale);
      }
      break;
    }
    case Look::Icon:
      PaintIcon(c, base, caption, text, f);
      break;
    case Look::Ribbon:
      PaintRibbon(c, base, caption, text, space, box);
      break;
    case Look::Badge:
      PaintBadge(c, base, caption, text, box);
      break;
    case Look::Frame:
      PaintFrame(c, base);
      break;
    case Look::Arrow:
      PaintArrow(c, base);
      break;
    case Look::Suit:
      PaintSuit(c, base, caption);
      break;
    case Look::Hud:
      PaintHud(c, file, text);
      break;
    case Look::Slash:
      PaintSlash(c, base, file);
      break;
    case Look::Rubble:
      PaintRubble(c, base);
      break;
    case Look::Window:
      PaintWindow(c, base);
      break;
  }
}

}  // namespace

Canvas PaintPicture(const AssetFile& file, TextPainter& text) {
  const AssetRow& row = *file.row;
  if (row.drawnAt.Empty()) {
    Canvas c(row.width, row.height);
    c.Clear(kTransparent);
    PaintLook(c, file, text, Space{});
    return c;
  }
  // Painted for the shape of the whole on screen, at least as fine as the
  // file in both directions, then the file's piece cut out and shrunk to
  // the file's size: drawn back at its rectangle it shows undistorted.
  const ScreenRect& piece = row.drawnAt;
  const ScreenRect& whole = row.pieceOf.Empty() ? row.drawnAt : row.pieceOf;
  Space space;
  space.onScreen = true;
  space.x0 = whole.x0;
  space.y0 = whole.y0;
  space.scale = std::max(static_cast<float>(row.width) / piece.Width(),
                         static_cast<float>(row.height) / piece.Height());
  Canvas c(static_cast<int>(std::ceil(whole.Width() * space.scale)),
           static_cast<int>(std::ceil(whole.Height() * space.scale)));
  c.Clear(kTransparent);
  PaintLook(c, file, text, space);
  return Resampled(c, space.X(piece.x0), space.Y(piece.y0), space.X(piece.x1), space.Y(piece.y1),
                   row.width, row.height);
}

std::vector<std::uint8_t> MakePictureFile(const AssetFile& file, TextPainter& text) {
  const Canvas c = PaintPicture(file, text);
  return EncodeDds(c, ChooseDdsFormat(c, file.depth));
}

}  // namespace packtool
