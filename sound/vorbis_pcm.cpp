#include "sound/vorbis_pcm.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vesk {

#if defined(__SSE2__)
namespace {

// The library's own rounding: the sample times 32768 rounded to nearest
// (ties to even) as a 32-bit integer, anything out of range or not a
// number reading as the lowest integer; then clamped to 16 bits.
std::int16_t ToSample(float v) {
  const int i = _mm_cvtss_si32(_mm_set_ss(v * 32768.f));
  return static_cast<std::int16_t>(i > 32767 ? 32767 : i < -32768 ? -32768 : i);
}

// Four samples the same way; the pack saturates exactly as the clamp does.
__m128i ToSamples(const float* v) { return _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(v), _mm_set1_ps(32768.f))); }

void Interleave(float** pcm, int channels, long frames, std::int16_t* out) {
  long j = 0;
  if (channels == 1) {
    for (; j + 8 <= frames; j += 8) {
      const __m128i s = _mm_packs_epi32(ToSamples(pcm[0] + j), ToSamples(pcm[0] + j + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), s);
    }
  } else if (channels == 2) {
    for (; j + 8 <= frames; j += 8) {
      const __m128i left = _mm_packs_epi32(ToSamples(pcm[0] + j), ToSamples(pcm[0] + j + 4));
      const __m128i right = _mm_packs_epi32(ToSamples(pcm[1] + j), ToSamples(pcm[1] + j + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j * 2), _mm_unpacklo_epi16(left, right));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j * 2 + 8), _mm_unpackhi_epi16(left, right));
    }
  }
  for (; j < frames; ++j) {
    for (int c = 0; c < channels; ++c) out[j * channels + c] = ToSample(pcm[c][j]);
  }
}

}  // namespace

long ReadPcm16(OggVorbis_File* file, char* out, int bytes, int* link) {
  const vorbis_info* info = ov_info(file, -1);
  const int channels = info != nullptr ? info->channels : 0;
  const long room = channels > 0 ? bytes / (2L * channels) : 0;
  // Odd cases keep the library's own answers: no room for a frame, a
  // channel count it refuses, or a chained stream (whose next link may
  // have other channels than the frames were counted for).
  if (room <= 0 || channels > 255 || ov_streams(file) != 1) return ov_read(file, out, bytes, 0, 2, 1, link);
  float** pcm = nullptr;
  const long frames = ov_read_float(file, &pcm, static_cast<int>(room), link);
  if (frames <= 0) return frames;
  Interleave(pcm, channels, frames, reinterpret_cast<std::int16_t*>(out));
  return frames * 2 * channels;
}

#else

long ReadPcm16(OggVorbis_File* file, char* out, int bytes, int* link) {
  return ov_read(file, out, bytes, 0, 2, 1, link);
}

#endif

}  // namespace Vesk
