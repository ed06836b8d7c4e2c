// Ogg sounds as the game plays them (open, clone, prefill, looping reads,
// stop, rewind: sound/ogg_play_drill.h). libogg drops a page whose checksum
// does not match, so damage would rarely reach the codec: every other
// input has its pages' checksums made good first.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/fuzz_harness.h"
#include "sound/ogg_play_drill.h"

namespace {

// The Ogg page checksum (polynomial 0x04C11DB7, no reflection, start 0).
std::uint32_t OggCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= static_cast<std::uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Each whole page from the start gets the checksum of its bytes.
void FixPageChecksums(FuzzBytes& b) {
  std::size_t at = 0;
  while (at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0) {
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) break;
    std::size_t size = 27 + segments;
    for (std::size_t s = 0; s < segments; ++s) size += b[at + 27 + s];
    if (at + size > b.size()) break;
    std::memset(&b[at + 22], 0, 4);
    const std::uint32_t crc = OggCrc(&b[at], size);
    for (int i = 0; i < 4; ++i) b[at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += size;
  }
}

}  // namespace

void FuzzOgg(const std::uint8_t* data, std::size_t size) {
  static const double kLoopPoints[] = {0.0, 0.2, 14.029, 1e9};
  const double loop = kLoopPoints[size % 4];
  if (size % 2 == 0) {
    FuzzBytes fixed(data, data + size);
    FixPageChecksums(fixed);
    Vesk::PlayLikeTheGame(fixed.data(), fixed.size(), loop);
  } else {
    Vesk::PlayLikeTheGame(data, size, loop);
  }
}

FuzzSeeds OggSeeds(const FuzzPack& pack) {
  // The shortest effects and voices, and the shortest music (it loops).
  FuzzSeeds seeds;
  for (const char* prefix : {"sound/EFFECT/", "sound/VOICE/", "sound/BGM/"}) {
    std::vector<FuzzPackFile> found = pack.Entries(prefix, ".ogg");
    std::stable_sort(found.begin(), found.end(),
                     [](const FuzzPackFile& a, const FuzzPackFile& b) { return a.bytes.size() < b.bytes.size(); });
    for (std::size_t i = 0; i < found.size() && i < 3; ++i) seeds.files.push_back(std::move(found[i].bytes));
  }
  seeds.words = {"OggS", "\x01vorbis", "\x03vorbis", "\x05vorbis", std::string(8, '\xff'), std::string(8, '\0')};
  return seeds;
}
