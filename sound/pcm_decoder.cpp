/*
 * Resets a decoder's public state to the values it was constructed with.
 */
#include "sound/pcm_decoder.h"

#include <cstring>

namespace Vesk {

void PCMDecoder::Close() {
  loop = false;
  ready = false;
  std::memset(name, 0, sizeof name);
  channels = 0;
  samplesPerSecond = 0;
  bitsPerSample = 0;
}

}  // namespace Vesk
