/*
 * Draws the heads-up display of stage play over the field: life and special gauges, score digits,
 * icon panel, boss life bars with their countdown, and the music caption. DrawStgHud runs the
 * parts in order; flat pictures go through the shared g_QuadCorners, while gauges refill one
 * shared vertex buffer before each draw. The top row hangs on g_HudSlideY, so it slides away as
 * one piece. Drawing also moves state on (the slide, the full-gauge pulse, the icon flash, the
 * caption timer), so a second call in a frame would run these animations twice as fast.
 */
#include "stage/stg_hud.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "boss/boss.h"
#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "core/ui_texts.h"
#include "core/editor_numbers.h"
#include "records/save_data.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

// Both animation states outlive a frame and move on only in a frame that draws their picture: the
// pulse while the special gauge is full, the flash on stage 3.
GaugePulse g_GaugePulse;
float g_IconFlash = 0.0f;

namespace {

// 101 vertex pairs enclose 100 segments of two triangles each, which is the 200 triangles
// DrawStrip asks for. Change one and the other must follow.
constexpr int kPairs = 101;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The arguments come as two points, but RectCorners wants both x values first, hence the swapped
// order.
void SetRect(QuadCorners& c, float x0, float y0, float x1, float y1) { c = RectCorners(x0, x1, y0, y1); }

// A picture on the rectangle through g_QuadCorners; mirror 0 flips it.
void Rect(DeviceContext& device, RenderResources& resources, plat::Texture* texture, float x0, float y0, float x1,
          float y1, std::uint32_t colour, int mirror = 1) {
  // Overwrites g_QuadCorners, so a caller that still needs its own corners there must draw with
  // them before calling this.
  SetRect(g_QuadCorners, x0, y0, x1, y1);
  DrawQuad(device.Get(), resources.sharedQuad, texture, g_QuadCorners, colour, mirror);
}

// The gauge strip in the render resources' ribbon, drawn `times` times.
template <class Fill>
void DrawStrip(DeviceContext& device, RenderResources& resources, plat::Texture* texture, int times, Fill&& fill) {
  plat::GraphicsDevice* d = device.Get();
  // Without the buffers, or when the lock fails, the gauge is skipped for this frame and the
  // device is left untouched.
  if (resources.ribbon == nullptr || resources.ribbonIndices == nullptr) return;
  void* data = nullptr;
  if (!resources.ribbon->Lock(0, 0, &data) || data == nullptr) return;
  // The draw below uses the whole ribbon however full the gauge is, so `fill` must write all
  // kPairs pairs; a vertex left out would keep what an earlier gauge put there.
  fill(static_cast<ScreenVertex*>(data));
  resources.ribbon->Unlock();
  d->SetTexture(texture);
  d->SetStreamSource(resources.ribbon, 0, sizeof(ScreenVertex));
  d->SetFVF(kScreenVertexFormat);
  d->SetIndices(resources.ribbonIndices);
  for (int i = 0; i < times; ++i) {
    d->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, kRibbonVertices, 0, 200);
  }
}

// Changes the destination blend only. Whoever turns it on must turn it off again, or the pictures
// drawn afterwards would add to the field instead of covering it.
void Additive(DeviceContext& device, bool on) {
  device.Get()->SetDestBlend(on ? plat::Blend::One : plat::Blend::InvSrcAlpha);
}

// --- Score digits.

void DrawDigits(DeviceContext& device, RenderResources& resources, std::uint32_t value, int count, float x, float y) {
  // Works from the last digit leftwards, so leading zeros are drawn and digits beyond `count` are
  // dropped. With value 1234, count 9 and x 500, the 4 goes to x 604, the 3 to 591, and the five
  // leftmost places show 0. The 32-pixel cells overlap at their 13-pixel pitch.
  for (int k = count - 1; k >= 0; --k) {
    const int digit = static_cast<int>(value % 10u);
    value /= 10u;
    const float left = x + 13.0f * static_cast<float>(k);
    Rect(device, resources, g_PointNumberTextures[digit], left, y, left + 32.0f, y + 32.0f, kOpaqueWhite);
  }
}

void DrawScorePanel(DeviceContext& device, RenderResources& resources) {
  const auto y = static_cast<float>(g_HudSlideY);
  Rect(device, resources, g_HighScoreIconTexture, 424.0f, y + 4.0f, 448.0f, y + 28.0f, kOpaqueWhite);
  Rect(device, resources, g_NowScoreIconTexture, 424.0f, y + 28.0f, 448.0f, y + 52.0f, kOpaqueWhite);
  // Each score is kept in two numbers. The four upper digits start at 448 and end where the nine
  // lower ones begin (448 + 4 * 13 = 500), so both runs read as one 13-digit number.
  DrawDigits(device, resources, g_HiScore, 9, 500.0f, y);
  DrawDigits(device, resources, g_HiScoreBillions, 4, 448.0f, y);
  DrawDigits(device, resources, static_cast<std::uint32_t>(g_PlayerDate.score), 9, 500.0f, y + 24.0f);
  DrawDigits(device, resources, static_cast<std::uint32_t>(g_PlayerDate.scoreBillions), 4, 448.0f, y + 24.0f);
}

// --- Boss life.

void DrawFormTime(DeviceContext& device, RenderResources& resources, int form, std::uint32_t colour) {
  if (form < 0 || form >= static_cast<int>(g_BossFormTime.size())) return;
  const int time = g_BossFormTime[static_cast<std::size_t>(form)];
  // A negative time shows no number, just as a form without an entry does.
  if (time < 0) return;
  // Integer division: a time of 599 shows 9, and 0 appears as soon as fewer than 60 are left.
  DrawEditorInt(device.Get(), resources.sharedQuad, time / 60, 3, 16.0f, 608.0f, 428.0f, colour);
}

void DrawLongBar(DeviceContext& device, RenderResources& resources, float fraction, std::uint32_t colour) {
  const float scaled = fraction * 600.0f;
  Rect(device, resources, g_BossLifeFrameLongTexture, 2.0f, 416.0f, 639.0f, 479.0f, colour);
  // The right end stays put and the left one moves: a full bar starts at x 17, half a bar at 317,
  // an empty one at 617.
  SetRect(g_QuadCorners, 17.0f + (600.0f - scaled), 416.5f, 625.3f, 479.5f);
  DrawQuadInsetUV(device.Get(), resources.sharedQuad, g_BossLifeGaugeLongTexture, colour);
}

// A boss whose maximum is still 0 counts as empty, which avoids a division by zero.
float Fraction(const BossLife& life) {
  return life.maxDurability != 0.0f ? life.durability / life.maxDurability : 0.0f;
}

TaskList* StageBossList(int stage) {
  switch (stage) {
    case 1:
      return g_BossList;
    case 2:
      return g_SecondBossList;
    case 3:
      return g_ThirdBossList;
    case 4:
      return g_FourthBossList;
    case 5:
      return g_FifthBossList;
    case 6:
      // Once g_BossDefeated is set the last boss has no list here, and DrawStgHud takes null as no
      // gauge to draw.
      return g_BossDefeated == 0 ? g_SixthBossList : nullptr;
    default:
      return nullptr;
  }
}

std::uint32_t BossAlpha() { return BossGaugeAlpha(g_PlayerDate.hitCentre[1]); }

// --- Icon panel of the stage's special objects.

void DrawChainFlash(DeviceContext& device, RenderResources& resources, float y) {
  plat::Texture* chain = g_BossPartTextures1[0];
  const float f = g_IconFlash;
  SetRect(g_QuadCorners, 300.0f - f, y + 15.0f - f, 335.0f + f, y + 50.0f + f);
  DrawQuad(device.Get(), resources.sharedQuad, chain, g_QuadCorners, 0x4D4D4D4Du, 1);
  Additive(device, true);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, chain, g_QuadCorners, 0xCCFFFFFFu, 1, 2);
  Additive(device, false);
  // Grows by half a pixel a draw from 0 to 8 and starts over, a cycle of 17 draws. g_TimeStep
  // plays no part, so slowed time does not slow it.
  g_IconFlash = g_IconFlash < 8.0f ? g_IconFlash + 0.5f : 0.0f;
  Rect(device, resources, chain, 300.0f, y + 15.0f, 335.0f, y + 50.0f, kOpaqueWhite, 0);
}

void DrawIconPanel(DeviceContext& device, RenderResources& resources) {
  // Leaves only stages 2 to 6, which is why the default case below can stand for stage 6.
  if (g_Stage < 2 || g_Stage > 6) return;
  const auto y = static_cast<float>(g_HudSlideY);
  auto box = [&](int i) {
    const float x0 = 295.0f + 45.0f * static_cast<float>(i);
    Rect(device, resources, g_SlashObjectTexture, x0, y + 10.0f, x0 + 45.0f, y + 55.0f, kOpaqueWhite);
  };
  auto picture = [&](int i, plat::Texture* texture, std::uint32_t colour, int mirror) {
    const float x0 = 295.0f + 45.0f * static_cast<float>(i);
    Rect(device, resources, texture, x0, y + 10.0f, x0 + 45.0f, y + 55.0f, colour, mirror);
  };
  switch (g_Stage) {
    case 2:
      box(0);
      picture(0, g_BossPartTextures1[0], kOpaqueWhite, 1);
      box(1);
      // Ten pixels larger than the second box (x 340 to 385) on every side, so `picture` can't
      // draw it.
      Rect(device, resources, g_BossPartTextures3[0], 340.0f - 10.0f, y, 385.0f + 10.0f, y + 65.0f, kOpaqueWhite);
      break;
    case 3:
      box(0);
      DrawChainFlash(device, resources, y);
      break;
    case 4:
      box(0);
      picture(0, g_BossPartTextures3[0], kOpaqueWhite, 0);
      box(1);
      picture(1, g_EnemyTexturesE[0], kOpaqueWhite, 0);
      break;
    case 5:
      box(0);
      picture(0, g_EnemyTexturesF[0], kOpaqueWhite, 0);
      // Drawn over the first picture in the same slot, tinted red; the order decides which one is
      // on top.
      picture(0, g_EnemyTexturesF[1], 0xFFFF0000u, 0);
      box(1);
      picture(1, g_BossPartTextures2[1], kOpaqueWhite, 1);
      break;
    default:
      box(0);
      picture(0, g_LanceEffectTextures[0], kOpaqueWhite, 1);
      box(1);
      picture(1, g_FeatherTexture[0], kOpaqueWhite, 1);
      break;
  }
}

// --- The music caption.

struct Caption {
  // x0 places the opening note, xc the capital and x1 the first small letter; `step` is the
  // advance per letter and `gap` the extra one for a space. "Forest shine" puts its o at 270,
  // reaches 330 after five letters, and the gap of 12 puts the s at 342.
  GameState state;
  int stage;
  const char* text;
  bool narrow;
  float x0, xc, x1, step, gap;
};
constexpr Caption kCaptions[] = {
    {GameState::BossBattle, 1, "Thunderclaps", false, 230, 248, 260, 12, 0},
    {GameState::BossBattle, 2, "Noble magic", false, 220, 238, 253, 15, 12},
    {GameState::BossBattle, 3, "Commandmemtu of master mariner", true, 135, 152, 164, 12, 14},
    {GameState::BossBattle, 4, "Scherzo for twin", false, 210, 228, 244, 12, 12},
    {GameState::BossBattle, 5, "Imitation mind", false, 210, 228, 244, 12, 12},
    {GameState::BossBattle, 6, "Take down the justice sword", true, 150, 167, 179, 12, 14},
    {GameState::StagePlay, 1, "Forest shine", false, 240, 258, 270, 12, 12},
    {GameState::StagePlay, 2, "Updraft", false, 260, 278, 293, 15, 0},
    {GameState::StagePlay, 3, "Water reflection", false, 210, 228, 244, 12, 12},
    {GameState::StagePlay, 4, "Crystal cave", false, 240, 258, 274, 12, 12},
    {GameState::StagePlay, 5, "Ancient magic ruins", false, 190, 208, 224, 12, 12},
    {GameState::StagePlay, 6, "Chain of fate", false, 240, 258, 274, 12, 12},
};

// Whatever is not an English letter becomes the note, which is how '\0' asks for one. Null means
// the glyph set holds no such glyph, and the caller then draws nothing.
const Sprite* GlyphOf(char c) {
  const GlyphText* set = nullptr;
  int index = 0;
  if (c >= 'A' && c <= 'Z') {
    set = &g_WideCapitalGlyphs;
    index = c - 'A';
  } else if (c >= 'a' && c <= 'z') {
    set = &g_WideSmallGlyphs;
    index = c - 'a';
  } else {
    set = &g_NoteGlyph;
  }
  return index < set->Count() ? &set->glyphs[static_cast<std::size_t>(index)] : nullptr;
}

// Each glyph twice at the same top-left: a black shadow at the larger
// size, then white at the smaller. Notes are squares (narrow style 18 and
// 16, standard 20 and 16); the narrow style's letters are columns 14 x 18
// and 12 x 16.
void CaptionGlyph(DeviceContext& device, RenderResources& resources, char c, bool narrow, float x, float a) {
  const Sprite* glyph = GlyphOf(c);
  if (glyph == nullptr) return;
  plat::GraphicsDevice* d = device.Get();
  const std::uint32_t black = PackArgb(0.0f, 0.0f, 0.0f, a), white = PackArgb(1.0f, 1.0f, 1.0f, a);
  if (narrow && c != '\0') {
    DrawGlyphColumn(d, resources.sharedQuad, glyph, 1, 14.0f, 18.0f, x, 420.0f, black);
    DrawGlyphColumn(d, resources.sharedQuad, glyph, 1, 12.0f, 16.0f, x, 420.0f, white);
  } else {
    DrawGlyph(d, resources.sharedQuad, *glyph, narrow ? 18.0f : 20.0f, x, 420.0f, black);
    DrawGlyph(d, resources.sharedQuad, *glyph, 16.0f, x, 420.0f, white);
  }
}

// The note, the capital, the small letters one step apart with the word
// gap between words, and the closing note.
void DrawCaption(DeviceContext& device, RenderResources& resources, const Caption& c, float a) {
  CaptionGlyph(device, resources, '\0', c.narrow, c.x0, a);
  CaptionGlyph(device, resources, c.text[0], c.narrow, c.xc, a);
  float x = c.x1;
  for (const char* p = c.text + 1; *p != '\0'; ++p) {
    if (*p == ' ') {
      x += c.gap;
      continue;
    }
    CaptionGlyph(device, resources, *p, c.narrow, x, a);
    x += c.step;
  }
  // x already stands one step past the last letter. For "Updraft" that is 293 + 6 * 15 = 383, so
  // the note lands at 389.
  CaptionGlyph(device, resources, '\0', c.narrow, x + (c.narrow ? 3.0f : 6.0f), a);
}

void DrawMusicCaption(DeviceContext& device, RenderResources& resources) {
  if (g_BgmCaptionTimer == 0) return;
  const float a = CaptionAlpha(g_BgmCaptionTimer);
  for (const Caption& c : kCaptions) {
    if (c.state == g_GameState && c.stage == g_Stage) DrawCaption(device, resources, c, a);
  }
  // Counts down by game time, so the caption holds still in frames where g_TimeStep is 0.
  g_BgmCaptionTimer -= g_TimeStep;
}

}  // namespace

// Full down to y 280, then 0.005 less per pixel: 0.75 at y 330 and nothing at 480. The bars lie at
// the bottom of the screen, so they clear as she comes down to them.
float BossGaugeFade(float heroineY) { return heroineY > 280.0f ? 1.0f - (heroineY - 280.0f) * 0.005f : 1.0f; }

// Below y 480 the fade goes negative: the gauge stays gone.
std::uint32_t BossGaugeAlpha(float heroineY) {
  // The clamp must come before the conversion: a negative value would wrap as unsigned and,
  // shifted into the alpha byte, could make the gauge visible again.
  return static_cast<std::uint32_t>(std::lround(std::clamp(BossGaugeFade(heroineY), 0.0f, 1.0f) * 255.0f));
}

// The timer runs downwards: it fades in from 400 to 300, stays full to 100 and fades out to 0. So
// 350 and 50 both give one half, and values above 400 are clamped to invisible.
float CaptionAlpha(int t) {
  float a = 1.0f;
  if (t >= 300) {
    a = static_cast<float>(400 - t) * 0.01f;
  } else if (t < 100) {
    a = static_cast<float>(t) * 0.01f;
  }
  return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

// Writes all 101 pairs to `out`. The texture coordinate follows the pair's number, so a shorter
// gauge uncovers less of the picture instead of squeezing it. The screen shake is added here,
// since these vertices are already in screen coordinates.
void FillGaugeStrip(ScreenVertex* out, int filled, const StripLayout& layout, std::uint32_t colour) {
  const float sx = static_cast<float>(g_ShakeOffsetX), sy = static_cast<float>(g_ShakeOffsetY);
  if (filled > kPairs) filled = kPairs;
  for (int i = 0; i < kPairs; ++i) {
    for (int k = 0; k < 2; ++k) {
      ScreenVertex& v = out[2 * i + k];
      if (i < filled) {
        v = ScreenVertex{layout.x0 + layout.dx * static_cast<float>(i) + sx,
                         layout.y0 + layout.dy * static_cast<float>(k) + sy,
                         0.0f,
                         1.0f,
                         colour,
                         static_cast<float>(i) * 0.00990099f,
                         static_cast<float>(k)};
      } else {
        // Unfilled pairs all collapse onto the last filled vertex, so their triangles have no
        // area. Thus n pairs show n - 1 segments, and a single pair shows nothing. With none
        // filled, everything collapses to the origin.
        v = filled > 0 ? out[2 * filled - 1] : ScreenVertex{0.0f, 0.0f, 0.0f, 1.0f, colour, 0.0f, 0.0f};
      }
    }
  }
}

void DrawHudGauges(int life, DeviceContext& device, RenderResources& resources) {
  const auto y = static_cast<float>(g_HudSlideY);
  const StripLayout lifeStrip{20.0f, 2.5f, 15.0f + y, 10.0f};
  DrawStrip(device, resources, g_LifeGaugeTexture, 1,
            [&](ScreenVertex* v) { FillGaugeStrip(v, life < 100 ? life : 100, lifeStrip, kOpaqueWhite); });
  // Life above 100 is a second, brighter layer on the same strip: 130 draws 100 pairs normally,
  // then 30 pairs additively on top.
  if (life > 100) {
    Additive(device, true);
    DrawStrip(device, resources, g_LifeGaugeTexture, 2,
              [&](ScreenVertex* v) { FillGaugeStrip(v, life - 100, lifeStrip, kOpaqueWhite); });
    Additive(device, false);
  }
  // One pair more than the life gauge fills for the same value.
  const float gauge = g_PlayerDate.arsMagnaGauge;
  // n + 1 pairs make n segments, so a gauge of 50 is 50 * 1.95 = 97.5 pixels long, and at 100 all
  // 101 pairs are used.
  const int filled = static_cast<int>(gauge) + 1;
  const StripLayout special{51.0f, 1.95f, 35.5f + y, 8.0f};
  if (gauge < 100.0f) {
    DrawStrip(device, resources, g_ArcanaGaugeTexture, 1,
              [&](ScreenVertex* v) { FillGaugeStrip(v, filled, special, kOpaqueWhite); });
  } else {
    GaugePulse& p = g_GaugePulse;
    // Testing the direction along with the limit turns the step just once per end; with the limit
    // alone, a level still beyond it would flip the step back and stick there.
    if ((p.level >= 1.0f && p.step > 0.0f) || (p.level <= 0.5f && p.step < 0.0f)) p.step = -p.step;
    p.level += p.step;
    const std::uint32_t colour = PackArgb(p.level, p.level, p.level, p.level);
    Additive(device, true);
    DrawStrip(device, resources, g_ArcanaGaugeTexture, 2,
              [&](ScreenVertex* v) { FillGaugeStrip(v, filled, special, colour); });
    Additive(device, false);
  }
  // The frame comes last so that it lies over both strips.
  Rect(device, resources, g_LrGaugeTexture, 8.0f, y + 10.0f, 282.0f, y + 74.0f, kOpaqueWhite);
}

// A ring around the heroine's sprite, 50 to 54 pixels from the centre. Angles are in tenths of a
// degree and run anticlockwise from the top; the first `value` pairs are bright and the others
// faint.
void DrawDaGauge(const QuadCorners& spriteQuad, int value, DeviceContext& device, RenderResources& resources) {
  const float cx = spriteQuad.corner[0].x + 64.0f, cy = spriteQuad.corner[0].y + 60.0f;
  const float sx = static_cast<float>(g_ShakeOffsetX), sy = static_cast<float>(g_ShakeOffsetY);
  auto fill = [&](ScreenVertex* out, std::uint32_t full, std::uint32_t faint) {
    float a = 900.0f;  // the top of the ring
    for (int i = 0; i < kPairs; ++i) {
      const int index = static_cast<int>(a);
      const float c = TableCos(index), s = TableSin(index);
      const std::uint32_t colour = i < value ? full : faint;
      const float v = 100.0f - static_cast<float>(i) / 101.0f;
      out[2 * i] = ScreenVertex{cx + c * 50.0f + sx, cy - s * 50.0f + sy, 0.0f, 1.0f, colour, 0.0f, v};
      out[2 * i + 1] = ScreenVertex{cx + c * 54.0f + sx, cy - s * 54.0f + sy, 0.0f, 1.0f, colour, 1.0f, v};
      // A hundred of these steps make slightly more than 3600, so the last pair passes the first
      // and the ring closes without a gap.
      a += 36.24356460571289f;
      if (a > 3600.0f) a -= 3600.0f;
    }
  };
  Additive(device, false);
  // The dark backing needs the normal blend, since black added to the field would leave it
  // unchanged. The white pass then brightens it.
  DrawStrip(device, resources, g_DaGaugeTexture, 1, [&](ScreenVertex* v) { fill(v, 0xFF000000u, 0x1A000000u); });
  Additive(device, true);
  DrawStrip(device, resources, g_DaGaugeTexture, 1, [&](ScreenVertex* v) { fill(v, 0xFFFFFFFFu, 0x1AFFFFFFu); });
  Additive(device, false);
}

void DrawBossLifeGauge(const BossLife& life, int stage, std::uint32_t alpha, DeviceContext& device,
                       RenderResources& resources) {
  const std::uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
  // The last boss's forms from 3 on each get the whole long bar; its forms 0 to 2 share the
  // three-part gauge below.
  if (stage == 6 && life.form >= 3) {
    DrawLongBar(device, resources, Fraction(life), colour);
    DrawFormTime(device, resources, life.form, colour);
    return;
  }
  const bool four = stage == 4 || stage == 5;
  const int forms = four ? 4 : 3;
  const float scale = four ? 150.0f : 200.0f;
  const float pitch = four ? 153.0f : 203.0f;
  const float width = four ? 150.0f : 201.3f;
  Rect(device, resources, g_BossLifeFrameTexture, 2.0f, 416.0f, 639.0f, 479.0f, colour);
  const float scaled = Fraction(life) * scale;
  if (scaled > 0.0f) {
    // Forms already beaten are left out, the current one shrinks from its left end and later ones
    // are full. On stage 1 with form 1 at half, its part runs from 320 to 421.3 and form 2 fills
    // 423 to 624.3.
    for (int i = life.form < 0 ? 0 : life.form; i < forms; ++i) {
      const float left = 17.0f + pitch * static_cast<float>(i);
      const float start = i == life.form ? left + (scale - scaled) : left;
      SetRect(g_QuadCorners, start, 420.0f, left + width, 483.0f);
      DrawQuadInsetUV(device.Get(), resources.sharedQuad, g_BossLifeGaugeTexture, colour);
    }
  }
  DrawFormTime(device, resources, life.form, colour);
}

void DrawStgHud(DeviceContext& device, RenderResources& resources) {
  const PlayerDate& p = g_PlayerDate;
  // The ring appears only while the gauge is refilling; at 100 it disappears.
  if (g_PlayerAlive != 0 && p.meleeGauge < 100.0f) {
    DrawDaGauge(p.spriteQuad, static_cast<int>(p.meleeGauge), device, resources);
  }
  // With the heroine in the top 100 pixels the row slides up out of her way, to -80 at most, and
  // returns to 0 once she leaves. It moves by g_TimeStep, so it also stops when time does.
  if (p.hitCentre[1] <= 100.0f) {
    if (g_HudSlideY > -80) g_HudSlideY -= g_TimeStep;
  } else if (g_HudSlideY < 0) {
    g_HudSlideY += g_TimeStep;
  }
  DrawHudGauges(static_cast<int>(p.life), device, resources);
  DrawScorePanel(device, resources);

  BossLife life;
  if (g_GameState == GameState::BossBattle) {
    TaskList* bosses = StageBossList(g_Stage);
    if (bosses != nullptr && !bosses->Empty() && BossLifeOf(bosses->First(), life)) {
      DrawBossLifeGauge(life, g_Stage, BossAlpha(), device, resources);
    }
  }
  // The stage-6 mid-boss, in any state.
  if (g_Stage == 6 && g_BossList != nullptr && !g_BossList->Empty() && BossLifeOf(g_BossList->First(), life)) {
    const std::uint32_t colour = (BossAlpha() << 24) | 0x00FFFFFFu;
    DrawLongBar(device, resources, Fraction(life), colour);
    DrawFormTime(device, resources, life.form, colour);
  }
  DrawIconPanel(device, resources);
  DrawMusicCaption(device, resources);
}
