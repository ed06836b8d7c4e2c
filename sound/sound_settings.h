// The sound switches and volumes the sound manager obeys. The engine sets
// them: from the environment file, the save data and the config screen.
#pragma once

// Switches of the environment file (fields 3 to 5); 1 is off. Initial 0.
extern int g_VoiceOff;
extern int g_SoundEffectsOff;
extern int g_BgmOff;

// Volumes kept in the save data, attenuation percents, 0 full and 100
// silent; initial 100, replaced at game set-up by the saved values.
extern int g_BgmVolume;
extern int g_VoiceVolume;
extern int g_EffectVolume;
