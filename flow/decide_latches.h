// The menus decide only on a fresh press. A button down since a frame on
// which the menu could not take it (in play before it, while the menu did
// not show yet or faded in, through the wipe that led to it) chooses
// nothing until it has been let go: players hold the shot through a whole
// fight, and a choice made with it may lead to another menu while it is
// still down. Each key and pad button has a latch of its own, so that one
// held from before eats no fresh press of another that sends the same
// command (the pad's shot held through the fight, Z pressed in the menu).
// A latch is stepped once a frame by one rule: it opens on a frame its
// button is up; it closes on a frame the button is down when the menu does
// not take keys then or saw the press; a press the menu's repeat delay
// holds back leaves it as it was (that press counts on the next frame
// read). The latches are masks of buttons, as HeldButtons gives them.
#pragma once

#include <cstdint>

// Once a frame in the play states, at its end (their menus decide in the
// update), before the pause's fade steps: the pause menu's latches and
// those of the continue and game-over menus, for the decide command.
void StepDecideLatches();
// The buttons behind this frame's decide command in play, or none when it
// has not come: the latches the pause closes as it opens.
std::uint32_t DecideButtons();
// The decide command came this frame from a button that `latch` leaves
// open.
bool FreshDecide(std::uint32_t latch);

// The screens that decide on a button and that play, or a choice made with
// a button, leads to while it may still be held: the title menu, the
// ranking's name entry, the replay list and the after-game menu. Their
// command handlers ask this of a command (its code): true when the screen
// takes keys now and the key or pad button that sent it went down since it
// did. The screen has seen the press either way.
bool TakeFreshPress(int code);
// Once a frame in every state, after the frame's input, where those
// screens decide.
void StepScreenDecideLatches();
