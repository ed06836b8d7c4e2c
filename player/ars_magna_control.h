// The running special, frame by frame (the cut-in starts it and sets its
// timer): its lists are updated, the meteor rain's four spawners and the
// spirits are made, the power-up ends, and the timer counts down. A
// special ends when its timer reaches 0; an object ends it early by
// setting the timer to 1.
#pragma once

#include <array>
#include <cstdint>

// Frames until each meteor spawner fires; the first also tells the spirit
// special that this use has made its spirit.
extern std::array<std::int32_t, 4> g_MeteorDelay;
// Meteors still to come in the running rain.
extern std::int32_t g_MeteorsLeft;

// The first heroine's power-up has raised her cross-range values and not
// yet taken them back.
extern int g_PowerUpBonusGiven;
// Cross-range reach + 50, the cross-range angle + 20, the cross-range
// gauge rate + 3; marks the bonus given.
void GivePowerUpBonus();
// The same taken back, only when it was given (the mark is cleared); false
// when there was none to take back.
bool TakeBackPowerUpBonus();

// Once a frame from the world update.
void UpdateArsMagna();
// One meteor of a spawner from a random point of the 320 x 240 region at
// the start corner to one of the region at the end corner, 20 to 39
// frames of flight; the spawner then waits 20 to 39 frames. Nothing once
// every meteor of the rain has come. Six g_EnemyRandom draws a meteor.
void SpawnArsMagnaMeteor(float startX, float startY, float endX, float endY, std::int32_t& delay);
