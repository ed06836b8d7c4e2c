// Ogg Vorbis encoding of mono PCM through libvorbisenc. The stream serial
// number is fixed, so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace packtool {

inline constexpr int kSoundRate = 22050;

// Samples in -1..1 at `rate` Hz; `quality` is vorbisenc's VBR quality
// (-0.1 smallest .. 1.0). Returns an empty vector if the encoder refuses.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int rate,
                                          float quality);

}  // namespace packtool
