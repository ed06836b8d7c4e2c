// Effect requests of the bullets and beams on the sound request board.
#pragma once

#include "sound/sound_manager.h"  // PostEffectRequest

inline constexpr int kChannelStrikeStage1 = 25;  // also the laser's charge
inline constexpr int kChannelFireBall = 26;
inline constexpr int kChannelStrike = 27;

