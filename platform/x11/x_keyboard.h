// The keyboard as the X server holds it. SDL learns of a key only from the
// presses and let-gos its window is sent, so a key pressed while another
// window had the focus, or held while the focus left and came back, is
// unknown to it; the server knows every key down.
//
// Keys are told apart by their place on the keyboard (the server's XKB key
// names, as SDL's scancodes are), so the layout does not change which key
// number a key has.
#pragma once

#include <bitset>
#include <cstdint>

#include "platform/input.h"

namespace plat {

// The keys an X server's keyboard has, and which of them are down, by the
// key numbers of platform/key_codes.h.
struct XKeys {
  std::bitset<kKeyStateSize> known;
  std::bitset<kKeyStateSize> down;
};

// Asks the X server that SDL's window `windowId` is on which keys are down
// now. `freshNames` reads the server's key names again (they change with
// its keymap); otherwise those read last for the same server serve. False,
// with `keys` untouched, when the window is on no X server (the offscreen
// driver, Wayland) or the server has no key names to go by. Call it on the
// thread that pumps SDL's events.
bool AskXKeys(std::uint32_t windowId, bool freshNames, XKeys& keys);

}  // namespace plat
