/*
 * Defines the shared sound settings: switches start on, volumes start silent.
 */
#include "sound/sound_settings.h"

int g_VoiceOff = 0;
int g_SoundEffectsOff = 0;
int g_BgmOff = 0;

int g_BgmVolume = 100;
int g_VoiceVolume = 100;
int g_EffectVolume = 100;
