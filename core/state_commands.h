// The command handlers: what a button code or a direction does in the
// current game state (play input, menus, selects, config, editor pages).
// The input mappers call them; the game flow (flow/) answers them.
#pragma once

#include <cstdint>

// `code` points at the command code; joystick buttons pass their map entry
// so the config screen can rewrite it.
void OnCommandButton(uint8_t* code);
void OnCommandUp();
void OnCommandDown();
void OnCommandLeft();
void OnCommandRight();
// A digit key on the editor pages.
void EditorTypeDigit(int digit);

// A menu sound on channel c (3 decide, 4 cancel, 5 cursor, 36, 38 the
// in-game menus): unless effects are off or a higher request is pending.
void RequestMenuSound(int channel);

// Fills g_Transition (cursor 0, column 1, no loading) and begins it; at
// quality 3 changes state directly instead.
void TransitionOrChange(int from, int target, int cursor = 0);

// Whether a play-state action code is taken with the control type in play.
bool PlayCodeAccepted(int code, int controlType);
