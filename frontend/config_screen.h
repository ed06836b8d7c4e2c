// The config screen (state 16): the three sound levels, the control type
// and which joystick button gives which action; left through its END row,
// which saves system.bin.
#pragma once

#include <cstdint>

struct DeviceContext;
struct RenderResources;

// Rows of g_MenuCursor: 2..4 the volumes (music, effects, voices), 5 the
// control type, 6..12 the actions of the control type, 13 END.
inline constexpr int kConfigFirstRow = 2;
inline constexpr int kConfigTypeRow = 5;
inline constexpr int kConfigLastActionRow = 12;
inline constexpr int kConfigEndRow = 13;

// An action row of a control type: its label picture and the label's left
// edge; none (label -1) where the type has no such row.
struct ConfigActionRow {
  int label;  // index into g_ConfigLabelTextures
  float x;
};
ConfigActionRow ConfigActionRowOf(int row, int controlType);

// The button number shown on an action row: 1 + the last joystick button
// whose map entry holds `code`, 0 when none does.
int ConfigButtonNumber(const std::uint8_t* map, int code);

// The digits of a shown volume (100 - attenuation): which of hundreds,
// tens and units are drawn.
struct VolumeDigits {
  int hundreds = -1;  // -1: not drawn
  int tens = -1;
  int units = 0;
};
VolumeDigits VolumeDigitsOf(int shown);

void DrawConfigScreen(DeviceContext& context, RenderResources& resources);
