#include "flow/decide_latches.h"

#include <cstdint>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "flow/play_menus.h"

namespace {

// One frame of the latches of `held` buttons (a bit set: closed).
std::uint32_t StepLatches(std::uint32_t latch, std::uint32_t held, std::uint32_t seen, bool taking) {
  return taking ? held & (latch | seen) : held;
}

// A command that no key or pad button sent (one sent by other means)
// counts as its key's.
std::uint32_t KeyOf(int code) { return code >= 0 && code < kFirstPadButtonBit ? 1u << code : 0u; }

// Whether the screen shown takes a button now: once its input delay is
// over (the title menu also only until a row is chosen).
bool ScreenTakesPress() {
  switch (g_GameState) {
    case GameState::TitleMenu:
      return g_StateCounter >= 46 && g_StateCounter <= 99;
    case GameState::RankingEntry:
      return g_StateCounter > 59;
    case GameState::ReplaySelect:
      return true;
    case GameState::AfterGameMenu:
      return AfterGameMenuTakesInput();
    default:
      return false;
  }
}

}  // namespace

std::uint32_t DecideButtons() {
  if (g_ActionFlags->flags[0] == 0) return 0;
  const std::uint32_t down = HeldButtons() & ButtonsSending(0);
  return down != 0 ? down : KeyOf(0);
}

bool FreshDecide(std::uint32_t latch) { return (DecideButtons() & ~latch) != 0; }

void StepDecideLatches() {
  // Every button down that sends decide was read with it: the menus of
  // play read all their keys on the frames they read any.
  const std::uint32_t seen = DecideButtons();
  const std::uint32_t held = seen | (HeldButtons() & ButtonsSending(0));
  if (g_Paused != 0) {
    // Its fade takes no button: one down on any frame of it is held from
    // before.
    g_PauseDecideLatch = StepLatches(g_PauseDecideLatch, held, seen, g_PauseFade == 0);
  } else {
    g_FallenDecideLatch = StepLatches(g_FallenDecideLatch, held, seen, g_PlayerAlive == 0 && FallMenuTakesInput());
  }
}

bool TakeFreshPress(int code) {
  if (!ScreenTakesPress()) return false;
  const std::uint32_t button = CommandButton() != 0 ? CommandButton() : KeyOf(code);
  g_ScreenPressSeen |= button;
  return (button & ~g_ScreenDecideLatch) != 0 || button == 0;
}

void StepScreenDecideLatches() {
  // Every other state, play among them, takes none of these screens'
  // buttons: what is down there is held from before.
  const std::uint32_t seen = g_ScreenPressSeen;
  g_ScreenDecideLatch = StepLatches(g_ScreenDecideLatch, seen | HeldButtons(), seen, ScreenTakesPress());
  g_ScreenPressSeen = 0;
}
