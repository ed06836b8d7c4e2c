/*
 * Defines the three global blob tables, which start out empty.
 */
#include "sound/sound_blobs.h"

SoundBlob g_HeroineVoiceBlobs[kHeroineVoiceCount];
SoundBlob g_EffectBlobs[kEffectCount];
SoundBlob g_BossVoiceBlobs[kBossVoiceCount];
