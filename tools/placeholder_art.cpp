#include "tools/placeholder_art.h"

#include <cmath>
#include <string>

#include "tools/dds_file.h"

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
  if (row.last > 0) {
    f.index = file.number - 1;
    f.count = row.last;
  }
  f.phase = static_cast<float>(f.index) / static_cast<float>(std::max(1, f.count));
  return f;
}

// The series variant of a two-picture menu item: 1 or 2.
int VariantOf(const AssetFile& file) { return file.number == 2 ? 2 : 1; }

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

// A flying girl facing right: dress, head, hair, staff.
void PaintHeroine(Canvas& c, Colour base, const Frame& f, bool down) {
  const float s = static_cast<float>(std::min(c.Width(), c.Height())) / 128.0f;
  const float bob = std::sin(f.phase * 2.0f * kPi) * 5.0f * s;
  const float cx = 64.0f * s, cy = 64.0f * s + bob;
  const float tilt = down ? 1.2f : 0.0f;
  const Colour dark = Scaled(base, 0.55f);
  // Cape streaming behind.
  c.FillTriangle(cx - 8 * s, cy - 18 * s, cx - 50 * s, cy + 10 * s + bob, cx - 6 * s, cy + 22 * s,
                 WithAlpha(dark, 0.9f));
  // Dress.
  c.FillTriangle(cx, cy - 14 * s, cx - 22 * s, cy + 34 * s, cx + 20 * s, cy + 30 * s, base);
  // Arm with staff, swinging with the frame.
  const float arm = -0.6f + 0.9f * std::sin(f.phase * 2.0f * kPi) + tilt;
  const float ax = cx + 4 * s, ay = cy - 6 * s;
  const float hx = ax + std::cos(arm) * 26 * s, hy = ay + std::sin(arm) * 26 * s;
  c.FillCapsule(ax, ay, hx, hy, 3.5f * s, kSkin);
  c.FillCapsule(hx - std::cos(arm + 1.4f) * 20 * s, hy - std::sin(arm + 1.4f) * 20 * s,
                hx + std::cos(arm + 1.4f) * 20 * s, hy + std::sin(arm + 1.4f) * 20 * s, 2.5f * s,
                Colour{0.55f, 0.35f, 0.2f, 1});
  c.Glow(hx + std::cos(arm + 1.4f) * 22 * s, hy + std::sin(arm + 1.4f) * 22 * s, 10 * s,
         Mix(base, kWhiteC, 0.5f), 1.0f);
  // Head and hair.
  c.FillCircle(cx - 4 * s, cy - 28 * s, 15 * s, dark);
  c.FillCircle(cx, cy - 26 * s, 12 * s, kSkin);
  c.FillEllipse(cx - 6 * s, cy - 36 * s, 14 * s, 7 * s, -0.3f, dark);
  c.FillCircle(cx + 6 * s, cy - 27 * s, 1.8f * s, kInk);
  // Legs.
  c.FillCapsule(cx - 6 * s, cy + 30 * s, cx - 10 * s, cy + 46 * s, 3 * s, kSkin);
  c.FillCapsule(cx + 6 * s, cy + 28 * s, cx + 12 * s, cy + 42 * s, 3 * s, kSkin);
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
                const Frame& f) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const float radius = std::min(w, h) * 0.12f;
  const Colour fill = WithAlpha(HueShift(base, f.phase * 0.1f), 0.8f);
  c.FillRoundRect(1, 1, w - 1, h - 1, radius, Mix(fill, kWhiteC, 0.5f));
  const float border = std::max(2.0f, std::min(w, h) / 24.0f);
  c.FillRoundRect(border, border, w - border, h - border, radius, fill);
  std::string label = caption;
  if (f.count > 1 && !label.empty()) label += std::string(" ") + std::to_string(f.index + 1);
  if (!label.empty()) text.DrawCentred(c, label, 0, 0, w, h, kWhiteC, h * 0.45f);
}

void PaintTile(Canvas& c, Colour base, const AssetFile& file, TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const std::string& layer = file.row->caption;
  const int piece = file.number;
  const int group = std::max(file.group, 1);
  const Colour col = HueShift(base, static_cast<float>(group) * 0.07f + static_cast<float>(piece) * 0.03f);
  if (layer == "FAR") {
    c.VerticalGradient(Scaled(col, 0.35f), Scaled(col, 0.8f));
    // Stars and clouds spaced by piece, so the scroll shows.
    for (int k = 0; k < 12; ++k) {
      const float x = std::fmod(static_cast<float>(k * 97 + piece * 53 + group * 31), w);
      const float y = std::fmod(static_cast<float>(k * 61 + group * 17), h * 0.6f);
      c.Glow(x, y, 6.0f, kWhiteC, 0.9f);
    }
    c.FillEllipse(w * 0.5f, h * 0.35f, w * 0.3f, 24.0f, 0.0f, WithAlpha(kWhiteC, 0.25f));
  } else if (layer == "MIDDLE") {
    // Hills and towers on a clear top half.
    for (int k = 0; k < 4; ++k) {
      const float x = w * (0.125f + 0.25f * static_cast<float>(k));
      const float top = h * (0.45f + 0.08f * static_cast<float>((k + piece + group) % 3));
      c.FillRoundRect(x - w * 0.08f, top, x + w * 0.08f, h, 12.0f, Scaled(col, 0.8f + 0.1f * static_cast<float>(k % 2)));
      c.FillRect(x - 6, top + 20, x + 6, top + 40, Colour{1, 1, 0.6f, 0.9f});
    }
    c.FillCircle(w * 0.5f, h * 1.25f, w * 0.7f, Scaled(col, 0.6f));
  } else if (layer == "NEAR") {
    // Ground strip and a post at the left edge of each piece.
    c.FillRect(0, h * 0.82f, w, h, Scaled(col, 0.5f));
    c.FillRect(0, h * 0.82f, w, h * 0.84f, Mix(col, kWhiteC, 0.4f));
    c.FillRect(w * 0.1f, h * 0.55f, w * 0.1f + 18, h * 0.82f, Scaled(col, 0.35f));
  } else {
    // A floating island.
    c.FillEllipse(w * 0.5f, h * 0.5f, w * 0.4f, h * 0.12f, 0.0f, Scaled(col, 0.9f));
    c.FillTriangle(w * 0.12f, h * 0.5f, w * 0.88f, h * 0.5f, w * 0.5f, h * 0.85f, Scaled(col, 0.5f));
  }
  // Grid marks every 64 pixels and the piece's name, so scrolling is seen.
  for (float x = 0; x < w; x += 64) c.FillRect(x, h - 12, x + 2, h, WithAlpha(kWhiteC, 0.7f));
  std::string label = layer + std::string(" ") + std::to_string(group) + std::string("-") + std::to_string(std::max(piece, 1));
  text.DrawCentred(c, label, 0, h * 0.02f, w, h * 0.1f, WithAlpha(kWhiteC, 0.9f), 28.0f);
}

void PaintBackdrop(Canvas& c, Colour base, const AssetFile& file, const std::string& caption,
                   TextPainter& text) {
  // The halves of one 640-pixel-wide scene: part 1 covers x 0..511,
  // part 2 x 511..639.
  const int part = file.number;
  const float h = static_cast<float>(c.Height());
  const float offset = part == 2 ? 511.0f : 0.0f;
  const float scale = part == 2 ? 128.0f / static_cast<float>(c.Width()) : 512.0f / static_cast<float>(c.Width());
  const Colour col = HueShift(base, static_cast<float>(file.group) * 0.13f);
  c.VerticalGradient(Scaled(Mix(col, kWhiteC, 0.2f), 0.5f), Scaled(col, 1.0f));
  // Large shapes laid across the whole scene.
  for (int k = 0; k < 5; ++k) {
    const float sx = 64.0f + 128.0f * static_cast<float>(k);
    const float x = (sx - offset) / scale;
    c.FillCircle(x, h * (0.55f + 0.08f * static_cast<float>(k % 2)), 70.0f / scale,
                 WithAlpha(Mix(col, kWhiteC, 0.4f), 0.35f));
  }
  if (part != 2) {
    std::string label = caption;
    if (file.group > 0) label = std::string("BG ") + std::to_string(file.group);
    if (!label.empty()) {
      text.DrawCentred(c, label, 0, h * 0.05f, static_cast<float>(c.Width()), h * 0.18f,
                       WithAlpha(kWhiteC, 0.85f), 48.0f);
    }
  }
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

void PaintCard(Canvas& c, Colour base, const AssetFile& file, TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const int card = file.number;  // 1..56
  static const char* const kSuits[4] = {"WANDS", "CUPS", "SWORDS", "COINS"};
  static const char* const kRanks[14] = {"I",    "II",   "III",    "IV",    "V",
                                         "VI",   "VII",  "VIII",   "IX",    "X",
                                         "PAGE", "KNIGHT", "QUEEN", "KING"};
  const int suit = (card - 1) / 14 % 4;
  const int rank = (card - 1) % 14;
  const Colour col = HueShift(base, static_cast<float>(suit) * 0.25f);
  c.FillRoundRect(4, 4, w - 4, h - 4, 16, Mix(col, kWhiteC, 0.6f));
  c.FillRoundRect(12, 12, w - 12, h - 12, 12, Scaled(col, 0.6f));
  c.StrokeCircle(w * 0.5f, h * 0.5f, w * 0.28f, 4, Mix(col, kWhiteC, 0.5f));
  text.DrawCentred(c, kRanks[rank], 0, h * 0.3f, w, h * 0.7f, kWhiteC, 72);
  text.DrawCentred(c, kSuits[suit], 0, h * 0.75f, w, h * 0.92f, kWhiteC, 32);
  text.DrawCentred(c, std::string("No.") + std::to_string(card), 0, h * 0.06f, w, h * 0.22f, kWhiteC, 28);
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
               bool highlighted) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const Colour col = highlighted ? Mix(base, Colour{1, 0.9f, 0.3f, 1}, 0.6f) : base;
  if (highlighted) c.FillRect(w * 0.05f, h * 0.86f, w * 0.95f, h * 0.94f, WithAlpha(col, 0.8f));
  text.DrawCentred(c, caption, 0, 0, w, h, col);
}

void PaintDigit(Canvas& c, Colour base, const AssetFile& file, TextPainter& text) {
  const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
  const int key = file.row->groups > 0 ? file.group : file.number;
  const std::string digit = key == 11 ? std::string("%") : std::to_string((key - 1) % 10);
  const bool second = file.row->groups > 0 && file.number == 2;
  const Colour col = second ? Mix(base, Colour{1, 0.85f, 0.2f, 1}, 0.7f) : base;
  text.DrawCentred(c, digit, 0, 0, w, h, col, h);
}

Colour StandColour(int character) {
  static const std::uint32_t kColours[11] = {0xFFFF78C8u, 0xFF4A7BFFu, 0xFF5AE070u, 0xFFFFD24Au,
                                             0xFFB060FFu, 0xFFFF8A2Au, 0xFF50E8FFu, 0xFFE04040u,
                                             0xFF909090u, 0xFFC0A070u, 0xFFF0F0F0u};
  return FromArgb(kColours[(std::max(character, 1) - 1) % 11]);
}

}  // namespace

Canvas PaintPicture(const AssetFile& file, TextPainter& text) {
  const AssetRow& row = *file.row;
  Canvas c(row.width, row.height);
  c.Clear(kTransparent);
  const Colour base = FromArgb(row.colour);
  const Frame f = FrameOf(file);
  const std::string caption = CaptionOf(file);
  switch (row.look) {
    case Look::Glow:
      PaintGlow(c, base, f);
      break;
    case Look::Ring:
      PaintRing(c, base, f);
      if (!caption.empty()) text.DrawCentred(c, caption, 0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height()), kWhiteC);
      break;
    case Look::Heroine:
      PaintHeroine(c, base, f, row.pattern.find("Down") != std::string::npos);
      break;
    case Look::Enemy:
      PaintEnemy(c, base, f);
      break;
    case Look::Boss:
      PaintBoss(c, base, f);
      break;
    case Look::Digit:
      PaintDigit(c, base, file, text);
      break;
    case Look::Word:
      // Menu pairs: one picture of the two is the highlighted look.
      PaintWord(c, base, caption, text,
                (row.last == 2 || row.groups > 0) && VariantOf(file) == row.highlight);
      break;
    case Look::Panel:
      PaintPanel(c, base, caption, text, f);
      break;
    case Look::Tile:
      PaintTile(c, base, file, text);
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
      PaintCard(c, base, file, text);
      break;
    case Look::Stand: {
      const int character = row.groups > 0 ? file.group : 1;
      // Select-screen portraits: variant 1 is the chosen look.
      const bool select = row.folder == "other";
      PaintStand(c, StandColour(character), select ? 0 : file.number - 1,
                 select && file.number == 1);
      if (!caption.empty()) {
        const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
        text.DrawCentred(c, caption, 0, h * 0.86f, w, h, kWhiteC, 40);
      }
      break;
    }
    case Look::Icon:
      PaintIcon(c, base, caption, text, f);
      break;
  }
  return c;
}

std::vector<std::uint8_t> MakePictureFile(const AssetFile& file, TextPainter& text) {
  const Canvas c = PaintPicture(file, text);
  return EncodeDds(c, ChooseDdsFormat(c, file.depth));
}

}  // namespace packtool
