// Fuzzes the Ogg decoder with mutated copies of the pack's sounds, played
// the way the game plays them (open, clone, prefill, looping reads, stop,
// rewind). Run on demand, best from the sanitizer build, in a folder that
// holds data.pak:
//   ogg_fuzz [--runs N] [--seed S] [--keep FILE] [file.ogg ...]
// Without files it takes every Ogg of data.pak. Each input is written to
// FILE (default ogg_fuzz_input.ogg) before it is played, so a crash leaves
// it behind. `ogg_fuzz --plain file...` plays files as they are.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/pack.h"
#include "sound/ogg_play_drill.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Sample {
  std::string name;
  Bytes bytes;
};

std::vector<Sample> PackSounds() {
  std::vector<Sample> samples;
  int error = 0;
  zip_t* zip = zip_open("data.pak", ZIP_RDONLY, &error);
  if (zip == nullptr) return samples;
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  manager->SetRootPath(0, "data", QUINTARA_PACK_PASSWORD);
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ogg") != 0) continue;
    plat::PackFile* file = manager->OpenFile(name.c_str());
    Sample s{name, Bytes(file->GetSize())};
    file->Read(s.bytes.data(), file->GetSize());
    file->Release();
    if (!s.bytes.empty()) samples.push_back(std::move(s));
  }
  manager->Release();
  core->Release();
  plat::FinalizePack();
  zip_discard(zip);
  return samples;
}

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The Ogg page checksum (polynomial 0x04C11DB7, no reflection, start 0).
std::uint32_t OggCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= static_cast<std::uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

struct Page {
  std::size_t at = 0;
  std::size_t headerSize = 0;
  std::size_t size = 0;
};

std::vector<Page> Pages(const Bytes& b) {
  std::vector<Page> pages;
  std::size_t at = 0;
  while (at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0) {
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) break;
    std::size_t body = 0;
    for (std::size_t s = 0; s < segments; ++s) body += b[at + 27 + s];
    const Page p{at, 27 + segments, 27 + segments + body};
    if (at + p.size > b.size()) break;
    pages.push_back(p);
    at += p.size;
  }
  return pages;
}

void FixCrc(Bytes& b, const Page& p) {
  std::memset(&b[p.at + 22], 0, 4);
  const std::uint32_t crc = OggCrc(&b[p.at], p.size);
  for (int i = 0; i < 4; ++i) b[p.at + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Damage libogg does not see: bytes inside one or more packets change and
// the pages keep valid checksums, so the codec itself meets the damage.
// Sometimes raw damage too (caught by the checksums: holes), a cut, or a
// page repeated.
Bytes Mutate(const Bytes& original, std::mt19937& rng) {
  Bytes b = original;
  const std::vector<Page> pages = Pages(b);
  if (pages.empty()) return b;
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const Page& p = pages[pick(pages.size())];
    if (p.size <= p.headerSize) continue;
    switch (rng() % 8) {
      case 0:  // a random byte, checksum fixed
      case 1:
      case 2: {
        b[p.at + p.headerSize + pick(p.size - p.headerSize)] = static_cast<std::uint8_t>(rng());
        FixCrc(b, p);
        break;
      }
      case 3: {  // a bit flipped, checksum fixed
        b[p.at + p.headerSize + pick(p.size - p.headerSize)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        FixCrc(b, p);
        break;
      }
      case 4: {  // a run of bytes set to one value, checksum fixed
        const std::size_t start = p.at + p.headerSize + pick(p.size - p.headerSize);
        const std::size_t len = std::min<std::size_t>(1 + pick(16), p.at + p.size - start);
        std::memset(&b[start], static_cast<int>(rng() % 256), len);
        FixCrc(b, p);
        break;
      }
      case 5:  // raw damage: the page's checksum no longer matches
        b[p.at + pick(p.size)] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        break;
      case 6:  // the granule position of a page, checksum fixed
        b[p.at + 6 + pick(8)] = static_cast<std::uint8_t>(rng());
        FixCrc(b, p);
        break;
      default:  // cut the file short
        if (b.size() > 64) b.resize(64 + pick(b.size() - 64));
        break;
    }
    if (b.size() < original.size()) break;  // the page table no longer fits
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  unsigned seed = 1;
  bool plain = false;
  std::string keep = "ogg_fuzz_input.ogg";
  std::vector<Sample> samples;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else if (arg == "--plain") {
      plain = true;
    } else {
      samples.push_back({arg, ReadFile(argv[i])});
    }
  }
  if (samples.empty()) samples = PackSounds();
  if (samples.empty()) {
    std::fprintf(stderr, "ogg_fuzz: no Ogg files given and no data.pak here\n");
    return 2;
  }
  const double loopPoints[] = {0.0, 0.2, 14.029, 1e9};
  if (plain) {
    for (const Sample& s : samples) {
      for (double loop : loopPoints) Vesk::PlayLikeTheGame(s.bytes.data(), s.bytes.size(), loop);
      std::printf("%s: played\n", s.name.c_str());
    }
    return 0;
  }
  std::mt19937 rng(seed);
  for (long run = 0; run < runs; ++run) {
    const Sample& s = samples[static_cast<std::size_t>(rng() % samples.size())];
    const Bytes input = Mutate(s.bytes, rng);
    WriteFile(keep, input);
    Vesk::PlayLikeTheGame(input.data(), input.size(), loopPoints[rng() % 4]);
    if ((run + 1) % 1000 == 0) std::printf("%ld inputs, no crash\n", run + 1);
  }
  std::printf("%ld inputs from %zu sounds (seed %u), no crash\n", runs, samples.size(), seed);
  return 0;
}
