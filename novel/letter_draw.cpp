// The page's picture: backdrop, stands, window, name plates, text with its
// ruby, click icon and screen effect. With no device only the counters of
// the icon and the effect run, as they would per drawn frame.
#include <algorithm>
#include <cstdint>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/ui_texts.h"
#include "novel/adv_loader.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "world/stage_state.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Screen places for one window style, by the side of the speaking stand. The icon fields are bases
// to which DrawIcon adds 350 across and 160 down, so style 0 on side 1 puts the icon's top left
// corner at (275, 435).
struct WindowPlace {
  float y0, y1;
  float right0, right1;  // side 1
  float left0, left1;    // side 0
  float textOffset;
  float iconRight, iconLeft, iconTop;
};

// Window styles 0..3.
constexpr WindowPlace kWindows[4] = {
    {275, 495, -75, 645, 5, 725, 0, -75, 5, 275},
    {285, 505, -105, 615, 40, 760, -30, -105, 40, 285},
    {280, 500, -75, 645, 5, 725, 0, -75, 5, 280},
    {280, 500, -30, 690, -30, 690, 40, -35, -35, 280},
};

bool Transitioning() { return g_GameState == GameState::Transition; }

plat::Texture* StandPicture(int character, int picture) {
  // Character and picture come from the script, so both are checked before they index the texture
  // table.
  if (character < 1 || character > 7 || picture < 0 || picture > 5) return nullptr;
  return g_StandTextures[character - 1][picture];
}

bool StandHiddenInStage(int character) {
  if (g_Stage == 1 || g_Stage == 2) return character == 6 || character == 7;
  if (g_Stage == 3 || g_Stage == 4) return character == 7;
  return false;
}

// Puts alpha in the top byte of the colour and keeps only its low eight bits, so callers must stay
// within 0 to 255 or the veil wraps round.
uint32_t Black(int alpha) { return static_cast<uint32_t>(alpha & 0xFF) << 24; }
uint32_t White(int alpha) { return Black(alpha) | 0x00FFFFFFu; }

}  // namespace

// Paints from back to front and advances no counter; StepLook does that separately. The order also
// carries data: the stand passes set textSide, which then places the window, the text and the
// icon.
void Letter::Draw(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* d = context.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  const bool draw = d != nullptr && quad != nullptr;
  const int style = page->windowStyle;
  // An unknown window style has no picture; its text sits as style 0's.
  const WindowPlace& place = kWindows[style >= 0 && style <= 3 ? style : 0];

  if (draw) {
    // 1. Backdrop.
    const int b = page->backdrop;
    // Backdrop 0 is a half-transparent black over whatever is already on the screen. Numbers 1 to
    // 3 are two textures side by side, 512 and 128 wide; other numbers draw nothing.
    if (b == 0) {
      corners = RectCorners(0.0f, 639.0f, 0.0f, 479.0f);
      DrawQuad(d, quad, nullptr, corners, 0x88000000u, 1);
    } else if (b >= 1 && b <= 3) {
      corners = RectCorners(0.0f, 511.0f, -16.0f, 495.0f);
      DrawQuad(d, quad, g_AdvBackdrops[b - 1][0], corners, kWhite, 1);
      corners = RectCorners(511.0f, 639.0f, -16.0f, 495.0f);
      DrawQuad(d, quad, g_AdvBackdrops[b - 1][1], corners, kWhite, 1);
    }

    // 2.-4. Stands, sharp-edged: the quiet ones dimmed behind, then the
    // speakers in front.
    d->SetMinFilter(plat::Filter::Point);
    d->SetMagFilter(plat::Filter::Point);
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = kNovelStands - 1; i >= 0; --i) {
        const StandRow& s = page->stands[i];
        const bool speaking = s.speaking != 0;
        if (s.character == 0 || s.picture == 10 || StandHiddenInStage(s.character)) continue;
        if (speaking != (pass == 1)) continue;
        // Set before the picture is looked up, so a speaker without a texture still decides the
        // side. Where several speak, the lowest index is visited last and wins; a speaker skipped
        // above leaves the side as it was.
        if (speaking) textSide = s.side;
        plat::Texture* picture = StandPicture(s.character, s.picture);
        if (picture == nullptr) continue;
        // The script's offset counts in steps of 10 pixels and is added to the motion offset that
        // AnimateStands builds up.
        const float ox = standBase[i].x + 10.0f * static_cast<float>(s.xOffset);
        const float oy = standBase[i].y + (s.character == 4 ? 60.0f : 0.0f);
        corners = s.side == 0 ? RectCorners(-136.0f + ox, 376.0f + ox, 4.0f + oy, 516.0f + oy)
                              : RectCorners(254.0f + ox, 766.0f + ox, 4.0f + oy, 516.0f + oy);
        DrawQuad(d, quad, picture, corners, speaking ? kWhite : 0xFFAAAAAAu, standMirror[i]);
      }
    }
    // Set back before the window, which would otherwise be drawn with point filtering along with
    // all that follows.
    d->SetMinFilter(plat::Filter::Linear);
    d->SetMagFilter(plat::Filter::Linear);

    // 5. Text window.
    if (style >= 0 && style <= 3) {
      corners = textSide == 1 ? RectCorners(place.right0, place.right1, place.y0, place.y1)
                              : RectCorners(place.left0, place.left1, place.y0, place.y1);
      DrawQuad(d, quad, g_AdvPopupWindowTextures[style], corners, 0xDDFFFFFFu, textSide);
    }

    // 6. Name plates of the speakers (hidden pictures too).
    for (int i = kNovelStands - 1; i >= 0; --i) {
      const StandRow& s = page->stands[i];
      if (s.speaking == 0 || s.character < 1 || s.character > 7) continue;
      const bool right = s.side == 1;
      corners = right ? RectCorners(447.0f, 703.0f, 432.0f, 496.0f) : RectCorners(-63.0f, 193.0f, 432.0f, 496.0f);
      DrawQuad(d, quad, g_AdvNameWindow, corners, kWhite, right ? 0 : 1);
      const int name = SpeakerNameIndex(s.character, g_Stage);
      // A character without a name in this stage keeps an empty plate.
      if (name < 0) continue;
      const GlyphText& glyphs = g_SpeakerNameGlyphs[name];
      const float n = static_cast<float>(glyphs.Count());
      // Centres the name on 580 or 60 by moving the start left by half a glyph size for each
      // glyph: four glyphs on the right start at 540.
      DrawGlyphRow(d, quad, glyphs.Data(), glyphs.Count(), 20.0f, (right ? 580.0f : 60.0f) - 10.0f * n, 455.0f,
                   0xFF000000u);
    }

    // 7. Text and ruby, as far as typed: two ruby glyphs to a character.
    const bool revisited = backCount >= 0;
    const uint32_t rubyColour = revisited ? kLetterRevisitedRubyColour : textColour;
    const uint32_t colour = revisited ? kLetterRevisitedTextColour : textColour;
    float y = style == 1 ? 366.0f : 346.0f;
    // The offset works in opposite directions on the two sides: style 1 with -30 gives 56 or 196,
    // while style 3 with 40 gives 126 on both.
    const float x = textSide == 1 ? 86.0f + place.textOffset : 166.0f - place.textOffset;
    // The budgets are what remains to be shown, used up line by line. With lines of 4 and 3 glyphs
    // and 6 typed, the first line is whole and leaves 2 for the second, while the ruby budget goes
    // from 12 to 12 - 8 = 4.
    int rubyBudget = 2 * shown;
    int textBudget = shown;
    for (int line = 0; line < 3; ++line) {
      const std::vector<Sprite>& ruby = page->rubyGlyphs[line];
      const std::vector<Sprite>& text = page->textGlyphs[line];
      // The counts were taken when the Letter was made, but the glyph vectors may hold fewer, so
      // the smaller number keeps the row inside the vector.
      const int rubyCount = std::min<int>(rubyCounts[line], static_cast<int>(ruby.size()));
      const int textCount = std::min<int>(textCounts[line], static_cast<int>(text.size()));
      if (rubyBudget > rubyCounts[line]) {
        DrawGlyphRow(d, quad, ruby.data(), rubyCount, 10.0f, x, y - 8.0f, rubyColour);
        rubyBudget -= 2 * textCounts[line];
      } else {
        DrawGlyphRow(d, quad, ruby.data(), std::min(rubyBudget, rubyCount), 10.0f, x, y - 8.0f, rubyColour);
        rubyBudget -= rubyCounts[line];
      }
      // A line that uses up the budget exactly is drawn in full but not counted as whole, so the
      // loop ends there with nothing left for the next line.
      const bool whole = textBudget > textCounts[line];
      const int n = whole ? textCount : std::min(textBudget, textCount);
      // The shadow goes first, half a pixel down and right, so that the text covers it.
      DrawGlyphRow(d, quad, text.data(), n, 20.0f, x + 0.5f, y + 0.5f, kLetterShadowColour);
      DrawGlyphRow(d, quad, text.data(), n, 20.0f, x, y, colour);
      if (!whole) break;
      textBudget -= textCounts[line];
      y += 32.0f;
    }
  }

  if (!draw) return;
  // 8. Click icon, once the text is all there.
  if (TextComplete()) DrawIcon(d, quad);

  // 9. Screen effect.
  if (!Transitioning()) DrawEffect(d, quad);
}

void Letter::StepLook() {
  if (TextComplete()) StepIcon(iconCounter, iconBob, !Transitioning());
  if (!Transitioning()) StepEffect();
}

// A cycle of 50 steps: at rest for 20, down one pixel a step for 10, held at 10 for 10, then back
// up for 10. The wrap to 0 comes before the tests, so a counter of 50 acts as 0 at once.
void Letter::StepIcon(int32_t& counter, float& bob, bool counts) {
  if (counter >= 50) counter = 0;
  if (counter < 20) {
    bob = 0.0f;
  } else if (counter < 30) {
    bob += 1.0f;
  } else if (counter >= 40) {
    bob -= 1.0f;
  }
  if (counts) counter += 1;
}

void Letter::DrawIcon(plat::GraphicsDevice* d, plat::VertexBuffer* quad) {
  // The bob this frame's step gives.
  int32_t counter = iconCounter;
  float bob = iconBob;
  // Steps local copies, so drawing leaves the members for StepLook to advance and a repeated draw
  // gives the same icon.
  StepIcon(counter, bob, false);
  const int style = page->windowStyle;
  const WindowPlace& place = kWindows[style >= 0 && style <= 3 ? style : 0];
  const float c = textSide == 1 ? place.iconRight : place.iconLeft;
  const float b = place.iconTop;
  corners = RectCorners(c + 350.0f, c + 374.0f, b + 160.0f + bob, b + 184.0f + bob);
  DrawQuad(d, quad, g_AdvClickIcon, corners, kWhite, 1);
}

void Letter::DrawEffect(plat::GraphicsDevice* d, plat::VertexBuffer* quad) {
  const int32_t c = effectCounter;
  auto veil = [&](uint32_t colour) { DrawFullScreenQuad(d, quad, nullptr, colour); };
  switch (page->effect) {
    case 1:  // flash
      if ((c >= 10 && c <= 14) || (c >= 50 && c <= 52) || (c >= 55 && c <= 60)) veil(kWhite);
      break;
    case 2:  // fade to black once read
      if (TextComplete()) veil(Black(4 * c));
      // The counter stops at 63, so the veil ends at alpha 252, and the fades from black and white
      // end at 255 - 252 = 3.
      break;
    case 4:  // fade in from black
      veil(Black(255 - 4 * c));
      break;
    case 5:  // fade to white once read
      if (TextComplete()) veil(White(4 * c));
      break;
    case 6:  // fade in from white
      veil(White(255 - 4 * c));
      break;
    default:
      break;
  }
}

void Letter::StepEffect() {
  int32_t& c = effectCounter;
  switch (page->effect) {
    case 1:  // flash
      c += 1;
      if (c > 70) {
        typing = 1;
        // Goes back to 61, past the last flash range, so the counter circles between 61 and 70
        // without flashing again.
        c = 61;
      }
      break;
    case 2:  // fade to black once read
    case 5:  // fade to white once read
      if (!TextComplete()) break;
      if (c < 63) c += 1;
      break;
    case 3:  // shake
      // The page's own counter marks the shake as started, so it runs once and does not begin anew
      // when g_ShakeFrames is back at 0.
      if (g_ShakeFrames == 0 && c == 0) {
        g_ShakeFrames = 40;
        c = 1;
      }
      if (g_ShakeFrames >= 2) {
        g_ShakeFrames -= 1;
        // The range shrinks with the frames left: the first step has 39, giving 0 to 19 pixels,
        // and the last has 1, giving 0. A second random number picks the direction.
        int offset = static_cast<int>(g_Random.Next() % static_cast<uint32_t>(g_ShakeFrames)) / 2;
        if ((g_Random.Next() & 1u) != 0) offset = -offset;
        g_ShakeOffsetY = offset;
      } else if (g_ShakeFrames == 1) {
        g_ShakeFrames = 0;
        g_ShakeOffsetX = 0;
        g_ShakeOffsetY = 0;
      }
      break;
    case 4:  // fade in from black
      c += 1;
      if (c > 62) {
        // The 63rd step releases the text. As StepLook runs apart from Update, the first glyph
        // countdown starts with the next update.
        typing = 1;
        c = 63;
      }
      break;
    case 6:  // fade in from white
      if (c < 63) c += 1;
      break;
    default:
      break;
  }
}
