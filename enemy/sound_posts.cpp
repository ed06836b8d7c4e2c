/*
 * Posts a sound effect on its channel unless effects are off or a higher priority is waiting; an
 * equal one is replaced.
 */
#include "enemy/sound_posts.h"

#include "core/globals.h"
#include "sound/sound_manager.h"

void PostEffectRequest(int channel, int priority) {
  if (g_SoundEffectsOff) return;
  if (g_SoundRequest[channel] > priority) return;
  g_SoundRequest[channel] = priority;
  g_SoundRequestArg[channel] = 0;
}
