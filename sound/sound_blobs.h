// Sound blobs: whole Ogg Vorbis files kept in memory for the sound manager
// (it copies what it plays). The engine's loaders fill them; a blob is
// empty when its file is missing or was not read.
#pragma once

#include <cstdint>
#include <memory>

inline constexpr int kHeroineVoiceCount = 47;
inline constexpr int kEffectCount = 36;
inline constexpr int kBossVoiceCount = 29;

struct SoundBlob {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::int32_t size = 0;
  bool Empty() const { return bytes == nullptr; }
};
extern SoundBlob g_HeroineVoiceBlobs[kHeroineVoiceCount];
extern SoundBlob g_EffectBlobs[kEffectCount];
extern SoundBlob g_BossVoiceBlobs[kBossVoiceCount];
