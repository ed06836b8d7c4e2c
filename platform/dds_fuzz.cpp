// DDS pictures as the texture loader decodes them.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/dds.h"
#include "platform/fuzz_harness.h"

void FuzzDds(const std::uint8_t* data, std::size_t size) {
  plat::DdsImage image;
  if (!plat::DecodeDds(data, size, image)) return;
  if (image.width <= 0 || image.height <= 0 || image.width > static_cast<int>(plat::kMaxDdsSide) ||
      image.height > static_cast<int>(plat::kMaxDdsSide) ||
      image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    std::abort();  // a picture that does not match its own size
  }
}

FuzzSeeds DdsSeeds(const FuzzPack& pack) {
  // The two smallest pictures of each pixel format the pack holds (its
  // header's pixel format: flags, four-character code, bits and masks).
  FuzzSeeds seeds;
  std::map<std::string, int> taken;
  std::vector<FuzzPackFile> all = pack.Entries("", ".dds", 64 * 1024);
  std::stable_sort(all.begin(), all.end(),
                   [](const FuzzPackFile& a, const FuzzPackFile& b) { return a.bytes.size() < b.bytes.size(); });
  for (FuzzPackFile& e : all) {
    if (e.bytes.size() < 128) continue;
    const std::string format(e.bytes.begin() + 80, e.bytes.begin() + 108);
    if (taken[format]++ < 2) seeds.files.push_back(std::move(e.bytes));
  }
  seeds.words = {"DDS ", "DXT1", "DXT3", "DXT5", "DX10", std::string("\x7c\0\0\0", 4), std::string("\x20\0\0\0", 4)};
  return seeds;
}
