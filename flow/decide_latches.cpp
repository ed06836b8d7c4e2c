#include "flow/decide_latches.h"

#include <cstdint>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "flow/play_menus.h"

namespace {

// One frame of a latch (1 closed).
int StepLatch(int latch, bool held, bool seen, bool taking) {
  if (!held) return 0;
  return latch != 0 || seen || !taking ? 1 : 0;
}

std::uint32_t CodeBit(int code) { return code >= 0 && code < 32 ? 1u << code : 0u; }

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

void StepDecideLatches() {
  const bool seen = g_ActionFlags->flags[0] != 0;
  const bool held = seen || DecideButtonHeld();
  if (g_Paused != 0) {
    // Its fade takes no button: one down on any frame of it is held from
    // before.
    g_PauseDecideLatch = StepLatch(g_PauseDecideLatch, held, seen, g_PauseFade == 0);
  } else {
    g_FallenDecideLatch = StepLatch(g_FallenDecideLatch, held, seen, g_PlayerAlive == 0 && FallMenuTakesInput());
  }
}

bool TakeFreshPress(int code) {
  if (!ScreenTakesPress()) return false;
  const std::uint32_t bit = CodeBit(code);
  g_ScreenPressSeen |= bit;
  return (g_ScreenDecideLatch & bit) == 0;
}

void StepScreenDecideLatches() {
  // Every other state, play among them, takes none of these screens'
  // buttons: what is down there is held from before.
  const bool taking = ScreenTakesPress();
  const std::uint32_t seen = g_ScreenPressSeen;
  const std::uint32_t held = seen | HeldCommandCodes();
  std::uint32_t latch = 0;
  for (int code = 0; code < 32; ++code) {
    const std::uint32_t bit = CodeBit(code);
    if (StepLatch((g_ScreenDecideLatch & bit) != 0 ? 1 : 0, (held & bit) != 0, (seen & bit) != 0, taking) != 0) {
      latch |= bit;
    }
  }
  g_ScreenDecideLatch = latch;
  g_ScreenPressSeen = 0;
}
