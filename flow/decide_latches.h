// The menus decide only on a fresh press. A button down since a frame on
// which the menu could not take it (in play before it, while the menu did
// not show yet or faded in, through the wipe that led to it) chooses
// nothing until it has been let go: players hold the shot through a whole
// fight, and a choice made with it may lead to another menu while it is
// still down. A latch per menu (and button) keeps this, stepped once a
// frame by one rule: it opens on a frame the button is up; it closes on a
// frame the button is down when the menu does not take keys then or saw
// the press; a press the menu's repeat delay holds back leaves it as it
// was (that press counts on the next frame read).
#pragma once

// Once a frame in the play states, at its end (their menus decide in the
// update), before the pause's fade steps: the pause menu's latch and that
// of the continue and game-over menus, for the decide button.
void StepDecideLatches();

// The screens that decide on a button and that play, or a choice made with
// a button, leads to while it may still be held: the title menu, the
// ranking's name entry, the replay list and the after-game menu. Their
// command handlers ask this of a button pressed (its command code): true
// when the screen takes keys now and the button went down since it did.
// The screen has seen the press either way.
bool TakeFreshPress(int code);
// Once a frame in every state, after the frame's input, where those
// screens decide: a latch for each command code.
void StepScreenDecideLatches();
