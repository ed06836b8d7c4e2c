// Decoders turn a compressed sound into 16-bit little-endian PCM for the
// stream channels.
#pragma once

#include <cstdint>

#include "sound/shared_pointers.h"

namespace Vesk {

class PCMDecoder {
 public:
  PCMDecoder() = default;
  PCMDecoder(const PCMDecoder&) = delete;
  PCMDecoder& operator=(const PCMDecoder&) = delete;
  virtual ~PCMDecoder() = default;

  // Fills `buffer` with `length` bytes. True when the buffer was filled; on
  // the end of a stream that does not loop, false with `ended` set, `written`
  // the bytes decoded before the end and the rest of the buffer zero. A
  // looping stream continues from `loopSeconds`.
  virtual bool Read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* ended,
                    double loopSeconds) = 0;
  virtual void Rewind() = 0;
  virtual bool Open(const char* fileName) = 0;
  // An independent decoder over the same source, at its start; empty when
  // this one is not ready.
  virtual sp<PCMDecoder> Clone() = 0;
  virtual void Close();

  bool loop = false;   // written by the channel's owner before play
  bool ready = false;  // a stream is open and its format known
  char name[256] = {};
  std::int32_t channels = 0;
  std::int32_t samplesPerSecond = 0;
  std::int32_t bitsPerSample = 0;
};

}  // namespace Vesk
