// The menus of play: the pause (toggled by the pause command) and its menu,
// and, once the downed heroine has fallen out of the field, the continue
// and game-over menus (UpdateStageEnd, core/stage_end.h).
#pragma once

// The continues in all that earn the continues cards 6 and 23.
inline constexpr int kContinuesForCardA = 50;
inline constexpr int kContinuesForCardB = 100;

// Both once per frame in stage play and the boss battle, before the
// replay input.
void TogglePause();
void UpdatePauseMenu();

// The menu after the fall takes input once it shows: the continue menu
// once she has fallen to 800, the game-over menu once it has faded in.
// Neither takes any while the replay-save prompt fades in or out.
bool FallMenuTakesInput();
// The after-game menu takes input once it has faded in, but not while the
// replay-save prompt fades in or out.
bool AfterGameMenuTakesInput();

// A replay's playback is over on the field (its heroine has fallen, or its
// recorded frames are spent): back to the replay list (the editor's replay
// to its page).
void EndReplayPlayback();
