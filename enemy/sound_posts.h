// Effect requests of the bullets and beams on the sound request board.
#pragma once

inline constexpr int kChannelStrikeStage1 = 25;  // also the laser's charge
inline constexpr int kChannelFireBall = 26;
inline constexpr int kChannelStrike = 27;

// Posts an effect on `channel` with `priority` unless effects are off or a
// request of higher priority is pending there.
void PostEffectRequest(int channel, int priority);
