/*
 * Draws the configuration screen from the current settings and the menu cursor, without changing
 * either. Each row picks its pictures in a selected or unselected look by comparing its number
 * with the cursor. Volumes are split into digits, and the action rows go through two lookups:
 * control type and row give the label, then the row's code is searched in the button map to get
 * the number shown.
 */
#include "frontend/config_screen.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "frontend/screen_style.h"

namespace {

// The label pictures in load order.
enum Label : int {
  // The values index g_ConfigLabelTextures, so their order must match the loading order. The three
  // type labels must stay adjacent, because the control type is added to kTypeA.
  kPercent, kArsMagna, kBgm, kButton, kCross, kKeyConfig, kLShot, kLTurn, kRShot, kRTurn, kSe,
  kShot, kSound, kTurn, kTypeA, kTypeB, kTypeC, kPause, kEnd, kVoice, kSlow, kLabelCount
};
// Catches a label added on one side only; it cannot notice two that are swapped.
static_assert(kLabelCount == kConfigLabelCount);

// Variant 1 is the selected look, variant 2 the other.
plat::Texture* LabelTexture(int label, bool selected) {
  return g_ConfigLabelTextures[label][selected ? 0 : 1];
}
plat::Texture* DigitTexture(int digit, bool selected) {
  return g_ConfigNumberTextures[std::clamp(digit, 0, 9)][selected ? 0 : 1];
}

// Row r's y range for the action rows 6..12.
float ActionRowTop(int row) { return 170.0f + 32.0f * static_cast<float>(row - kConfigTypeRow); }

void DrawVolumeRow(const ScreenCanvas& canvas, int row, int label, int attenuation) {
  const bool selected = g_MenuCursor == row;
  const float y0 = 57.0f + 32.0f * static_cast<float>(row - kConfigFirstRow);
  const float y1 = y0 + 32.0f;
  canvas.Rect(LabelTexture(label, selected), 255.0f, 383.0f, y0, y1, kOpaqueWhite);
  // The settings hold attenuation, so 0 is shown as 100 and 30 as 70.
  const VolumeDigits d = VolumeDigitsOf(100 - attenuation);
  // Digits are 32 wide but step by 15. Each has a fixed place, so the units and the percent sign
  // stay put when leading digits are missing.
  if (d.hundreds >= 0) canvas.Rect(DigitTexture(d.hundreds, selected), 480.0f, 512.0f, y0, y1, kOpaqueWhite);
  if (d.tens >= 0) canvas.Rect(DigitTexture(d.tens, selected), 495.0f, 527.0f, y0, y1, kOpaqueWhite);
  canvas.Rect(DigitTexture(d.units, selected), 510.0f, 542.0f, y0, y1, kOpaqueWhite);
  canvas.Rect(LabelTexture(kPercent, selected), 525.0f, 557.0f, y0, y1, kOpaqueWhite);
}

}  // namespace

// A label of -1 means the row has no action for this type, as row 10 has only under type B. Row 9
// with type 1 reads kRows[3][1], the kRTurn label at x 287.5.
ConfigActionRow ConfigActionRowOf(int row, int controlType) {
  static constexpr ConfigActionRow kNone{-1, 0.0f};
  // Rows 6..12 by control type A, B, C.
  static constexpr ConfigActionRow kRows[7][3] = {
      {{kShot, 255.0f}, {kShot, 255.0f}, {kRShot, 287.5f}},
      {{kCross, 292.5f}, {kCross, 292.5f}, {kLShot, 282.5f}},
      {{kArsMagna, 282.5f}, {kArsMagna, 282.5f}, {kCross, 292.5f}},
      {{kTurn, 255.0f}, {kRTurn, 287.5f}, {kArsMagna, 282.5f}},
      {kNone, {kLTurn, 282.5f}, kNone},
      {{kSlow, 255.0f}, {kSlow, 255.0f}, {kSlow, 255.0f}},
      {{kPause, 260.0f}, {kPause, 260.0f}, {kPause, 260.0f}},
  };
  // Must come before the table access, since the type row itself would give index -1.
  if (row <= kConfigTypeRow || row > kConfigLastActionRow || controlType < 0 || controlType > 2) {
    return kNone;
  }
  return kRows[row - kConfigTypeRow - 1][controlType];
}

// Reads 16 entries and returns a number counted from 1, or 0 if no button has the code. With
// several matches the highest wins: slots 2 and 7 give 8.
int ConfigButtonNumber(const std::uint8_t* map, int code) {
  int last = -1;
  for (int i = 0; i < 16; ++i) {
    if (map[i] == code) last = i;
  }
  return last + 1;
}

VolumeDigits VolumeDigitsOf(int shown) {
  VolumeDigits d;
  const int v = std::clamp(shown, 0, 100);
  if (v / 100 != 0) d.hundreds = v / 100;
  // A zero in the tens is kept only after a hundreds digit: 100 gives 1, 0, 0, while 5 sets the
  // units alone.
  if ((v % 100) / 10 != 0 || d.hundreds >= 0) d.tens = (v % 100) / 10;
  d.units = v % 10;
  return d;
}

void DrawConfigScreen(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  const int cursor = g_MenuCursor;
  // Clamped because it selects both a type label and a column of the action table.
  const int type = std::clamp(g_ControlType, 0, 2);

  canvas.Halves(g_ConfigBgTextures, kOpaqueWhite);
  canvas.Rect(LabelTexture(kSound, cursor >= 1 && cursor <= 4), 240.0f, 496.0f, 20.0f, 52.0f,
              kOpaqueWhite);
  DrawVolumeRow(canvas, 2, kBgm, g_BgmVolume);
  DrawVolumeRow(canvas, 3, kSe, g_EffectVolume);
  DrawVolumeRow(canvas, 4, kVoice, g_VoiceVolume);

  const bool keys = cursor >= kConfigTypeRow && cursor <= kConfigLastActionRow;
  canvas.Rect(LabelTexture(kKeyConfig, keys), 225.0f, 481.0f, 165.0f, 197.0f, kOpaqueWhite);
  canvas.Rect(LabelTexture(kTypeA + type, keys), 460.0f, 588.0f, 167.5f, 199.5f, kOpaqueWhite);

  for (int row = kConfigTypeRow + 1; row <= kConfigLastActionRow; ++row) {
    const ConfigActionRow action = ConfigActionRowOf(row, type);
    // A row without an action leaves a gap, as each y comes from the row number and the rows below
    // do not move up.
    if (action.label < 0) continue;
    const bool selected = cursor == row;
    const float y0 = ActionRowTop(row), y1 = y0 + 32.0f;
    canvas.Rect(LabelTexture(action.label, selected), action.x, action.x + 128.0f, y0, y1,
                kOpaqueWhite);
    canvas.Rect(LabelTexture(kButton, selected), 460.0f, 588.0f, y0, y1, kOpaqueWhite);
    const int n = ConfigButtonNumber(g_ButtonMap, ConfigRowCode(row, type));
    // The map has 16 slots, so the tens digit can only be 1: button 12 is drawn as 1 and 2, and an
    // unassigned action as 0.
    if (n > 9) canvas.Rect(DigitTexture(1, selected), 540.0f, 572.0f, y0, y1, kOpaqueWhite);
    canvas.Rect(DigitTexture(n % 10, selected), 555.0f, 587.0f, y0, y1, kOpaqueWhite);
  }

  canvas.Rect(LabelTexture(kEnd, cursor == kConfigEndRow), 255.0f, 383.0f, 431.0f, 463.0f,
              kOpaqueWhite);
  FinishScreenDraw(canvas);
}
