// Field editing on the editor pages: every value the edit page and the
// registration page show can be stepped, reset to its default, shortened by
// its last digit or extended by a typed digit. Which value is given by the
// page state (state, column, field view, cursor row); its width, step scale,
// range, wrap or clamp, default, dropped-digit floor and typed digits come
// from one table. On the edit page a change to a record field can run over
// the next or previous records (the link).
#pragma once

#include <cstdint>

// Add `step` with the range rule: without wrap the sum is clamped to
// min..max; with wrap a sum above max continues from min (min + (v - max) -
// 1, never beyond max) and one below min from max, going round once. The sum
// is taken in single precision; integer fields keep it truncated toward zero.
void AddClampedByte(std::int8_t* field, float step, float maximum, float minimum, int wrap);
void AddClampedShort(std::int16_t* field, float step, float maximum, float minimum, int wrap);
std::int32_t AddClampedInt(std::int32_t* field, float step, float maximum, float minimum, int wrap);
void AddClampedUInt(std::uint32_t* field, float step, float maximum, float minimum, int wrap);
void AddClampedFloat(float* field, float step, float maximum, float minimum, int wrap);

// Command codes 1 to 6 (+1, -1, +10, -10, +100, -100), 7, 8 and the digit
// keys on the edit and registration pages; elsewhere they do nothing.
void EditorAdjustField(int step);
void EditorResetField();
void EditorDropDigit();
// EditorTypeDigit(int digit) is declared with the command handlers
// (core/state_commands.h).
