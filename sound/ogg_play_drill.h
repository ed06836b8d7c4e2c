// Plays an Ogg image through the in-memory decoder the way the sound
// manager and its stream channels use it, for the fuzzer and the test that
// decodes its corpus: opened from memory, cloned for the channel, the
// channel's prefill (rewind, read), streamed reads that loop, a stop (rewind
// and prefill again), reads to the end without the loop, and a last rewind.
// Every read is bounded, so a stream that never ends still returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/ogg_decoder.h"

namespace Vesk {

inline void PlayLikeTheGame(const std::uint8_t* bytes, std::size_t size, double loopSeconds) {
  if (size > 0x7FFFFFFF) return;
  OggDecoderInMemory first("drill.ogg", true, bytes, static_cast<std::int32_t>(size));
  sp<PCMDecoder> channel = first.Clone();
  if (!channel) return;
  std::vector<char> half(8192);
  const auto read = [&](double loopPoint) {
    std::uint32_t written = 0;
    bool ended = false;
    channel->Read(half.data(), static_cast<std::uint32_t>(half.size()), &written, &ended, loopPoint);
    return !ended;
  };
  // Prefill, then play with the loop on.
  channel->Rewind();
  read(0.0);
  channel->loop = true;
  for (int i = 0; i < 48 && read(loopSeconds); ++i) {
  }
  // Stop: back to the start and prefilled again; then play to the end.
  channel->Rewind();
  read(0.0);
  channel->loop = false;
  for (int i = 0; i < 400 && read(0.0); ++i) {
  }
  channel->Rewind();
  read(0.0);
  // The first decoder was never read: it still rewinds and reads.
  first.Rewind();
  std::uint32_t written = 0;
  first.Read(half.data(), static_cast<std::uint32_t>(half.size()), &written, nullptr, 0.0);
}

}  // namespace Vesk
