#pragma once
// The ranking's screen: the name entry (state 22) and the view (state 23)
// share one draw.
#include <cstdint>
#include <ctime>

struct DeviceContext;
struct RenderResources;
struct ScreenCanvas;
struct Sprite;
struct GlyphText;

// A number as `digits` full-width digit glyphs of size `size` from right to
// left: the lowest digit at x, each next one 0.8 x size further left, so
// leading zeros are drawn and higher digits are dropped. A negative value
// shows its magnitude.
void DrawDigitStrip(const ScreenCanvas& canvas, std::int32_t value, int digits, float size, float x, float y,
                    std::uint32_t colour);
void DrawDigitStripUnsigned(const ScreenCanvas& canvas, std::uint32_t value, int digits, float size, float x,
                            float y, std::uint32_t colour);

// A date as "yy/mm/dd" in digit strips of `size` (x of each part's last
// digit, and of each slash, 2/3 of the size wide): the years since 1900,
// the month, the day.
struct DateLayout {
  float year, slash1, month, slash2, day;
};
void DrawDate(const ScreenCanvas& canvas, const std::tm& date, float size, const DateLayout& at, float y,
              std::uint32_t colour);
// One glyph of a mark ("/", ":") 2/3 of `height` wide.
void DrawMark(const ScreenCanvas& canvas, const GlyphText& mark, float height, float x, float y,
              std::uint32_t colour);

// The glyph of capital letter `c` in a run of 26 (Ａ..Ｚ or A..Z); null for
// any other character, which is then not drawn.
const Sprite* LetterGlyph(const Sprite* letters, char c);

// The page as its state shows it: the name entry's or the view's.
void DrawRanking(DeviceContext& context, RenderResources& resources);
// The name entry's page whatever the state: also as a wipe fades it in.
void DrawNameEntryPage(DeviceContext& context, RenderResources& resources);
