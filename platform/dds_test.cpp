/*
 * Checks DecodeDds, and CreateTextureFromDds on a headless device, with pictures built in memory
 * by MakeDds and with files from platform/testdata. Expected colours come from hand-written
 * values, from ScaledChannel, which works them out by plain division, or from PNG references. The
 * texture tests take DecodeDds's result as the truth and check just the copying and padding, so
 * when both kinds fail, look at the decoding tests first. Later tests feed in cut, altered and
 * random headers. The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "platform/dds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dds_test_file.h"
#include "platform/golden_frame.h"
#include "platform/graphics_device.h"
#include "platform/image.h"

namespace plat {
namespace {

// A file that cannot be opened comes back as an empty vector, not as an error, so callers assert
// that the result is not empty before relying on it.
std::vector<unsigned char> ReadFile(const std::string& name) {
  std::ifstream in(SourcePath("platform/testdata/" + name), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

using test::MakeDds;
using test::Put32;

// Stores each value low byte first, the order DDS uses: 0xF800 becomes the bytes 00 F8. The shift
// is spelled out so that the result does not depend on the machine's own byte order.
std::vector<unsigned char> Pixels16(std::initializer_list<std::uint16_t> values) {
  std::vector<unsigned char> out;
  for (std::uint16_t v : values) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  }
  return out;
}

struct MaskedCase {
  const char* name;
  // The values go to MakeDds unchanged. Flags 0x41 say that the alpha mask counts, and 0x40 that
  // the format has none.
  std::uint32_t flags, bits, r, g, b, a;
  std::vector<unsigned char> payload;  // two pixels
  std::uint32_t expected[2];
};

// Colours worked out by hand, as a check that shares no arithmetic with ScaledChannel. In R5G6B5,
// 0x8410 holds red 16 of 31, green 32 of 63 and blue 16 of 31, which scale to 0x84, 0x82 and 0x84.
// The X1R5G5B5 pixel 0xFC00 has its unused top bit set, and the X8R8G8B8 pixel carries 0x12 in its
// unused byte; both must still give alpha 0xFF.
TEST(DdsTest, UncompressedFormats) {
  const std::uint32_t rgb = 0x40;
  const std::uint32_t rgba = 0x41;
  const MaskedCase cases[] = {
      {"R5G6B5", rgb, 16, 0xF800, 0x07E0, 0x001F, 0, Pixels16({0xF800, 0x8410}), {0xFFFF0000, 0xFF848284}},
      {"X1R5G5B5", rgb, 16, 0x7C00, 0x03E0, 0x001F, 0, Pixels16({0xFC00, 0x03E0}), {0xFFFF0000, 0xFF00FF00}},
      {"A1R5G5B5", rgba, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, Pixels16({0x7C00, 0x83E0}), {0x00FF0000, 0xFF00FF00}},
      {"A4R4G4B4", rgba, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, Pixels16({0xF00F, 0x8421}), {0xFF0000FF, 0x88442211}},
      {"X8R8G8B8", rgb, 32, 0xFF0000, 0xFF00, 0xFF, 0,
       {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00}, {0xFF345678, 0xFF000000}},
      {"A8R8G8B8", rgba, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000,
       {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x00}, {0x12345678, 0x00FFFFFF}},
  };
  for (const MaskedCase& c : cases) {
    const auto file = MakeDds(2, 1, c.flags, c.bits, c.r, c.g, c.b, c.a, c.payload);
    DdsImage image;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image)) << c.name;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    EXPECT_EQ(image.argb[0], c.expected[0]) << c.name;
    EXPECT_EQ(image.argb[1], c.expected[1]) << c.name;
    // The payload is exactly two pixels, so losing one byte leaves the second incomplete and the
    // whole picture must be refused.
    EXPECT_FALSE(DecodeDds(file.data(), file.size() - 1, image)) << c.name << " one byte short";
  }
}

// A channel read by its mask and scaled to 0..255, rounded to nearest: the
// rule every masked format follows, however the decoder gets there.
std::uint32_t ScaledChannel(std::uint32_t pixel, std::uint32_t mask, std::uint32_t absent) {
  // A channel the format lacks takes the caller's value. This also keeps a zero mask away from the
  // loop below, which needs a set bit to stop at, and from a division by zero.
  if (mask == 0) return absent;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // 64 bits are needed for wide channels: with the R32 mask, v can be 0xFFFFFFFF, and v * 255
  // would wrap in 32 bits.
  const std::uint64_t max = mask >> shift;
  const std::uint64_t v = (pixel & mask) >> shift;
  // Adding half of max before dividing rounds to nearest. For 16 in a 5-bit channel: (16 * 255 +
  // 15) / 31 = 4095 / 31 = 132, or 0x84.
  return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
}

struct Layout {
  const char* name;
  std::uint32_t bits, r, g, b, a;  // a == 0: no alpha
};

// One of each way a masked format can go: bytes already in place, bytes
// moved, channels narrower or wider than 8 bits, masks the pixel lacks.
const Layout kLayouts[] = {
    {"A8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {"X8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {"A8B8G8R8", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
    {"X8B8G8R8", 32, 0xFF, 0xFF00, 0xFF0000, 0},
    {"R8G8 in 16 bits", 16, 0xFF00, 0xFF, 0, 0},
    {"A2R10G10B10", 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
    {"A2B10G10R10", 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
    {"G16R16", 32, 0xFFFF, 0xFFFF0000, 0, 0},
    {"R24 and A8", 32, 0xFFFFFF, 0, 0, 0xFF000000},
    {"R32", 32, 0xFFFFFFFF, 0, 0, 0},
    {"R5G6B5", 16, 0xF800, 0x07E0, 0x001F, 0},
    {"X1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F, 0},
    {"A1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {"A4R4G4B4", 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {"X4R4G4B4", 16, 0x0F00, 0x00F0, 0x000F, 0},
    {"A8R3G3B2", 16, 0xE0, 0x1C, 0x03, 0xFF00},
    {"R16 in 16 bits", 16, 0xFFFF, 0, 0, 0},
    {"masks above 16 bits", 16, 0xF8000, 0x07E0, 0x001F, 0xFFFF0000},
};

// Each value is written low byte first and cut to the layout's pixel size, so a 16-bit layout
// drops the upper half. In "masks above 16 bits" the alpha mask therefore never meets a set bit
// and alpha reads 0, while red keeps only bit 15, the lowest of its five, and reads 0 or 8.
std::vector<unsigned char> LayoutDds(const Layout& l, int width, int height, const std::vector<std::uint32_t>& values) {
  std::vector<unsigned char> payload;
  for (std::uint32_t v : values) {
    for (std::uint32_t i = 0; i < l.bits / 8; ++i) payload.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  return MakeDds(width, height, l.a != 0 ? 0x41 : 0x40, l.bits, l.r, l.g, l.b, l.a, payload);
}

// Every 16-bit value, and for 32-bit layouts the edges of each channel and
// a spread of random values, decoded and compared with the channel rule.
TEST(DdsTest, EveryMaskedLayoutFollowsTheChannelRule) {
  std::mt19937 random(2024);
  for (const Layout& l : kLayouts) {
    std::vector<std::uint32_t> values;
    if (l.bits == 16) {
      for (std::uint32_t v = 0; v < 0x10000; ++v) values.push_back(v);
    } else {
      for (std::uint32_t mask : {l.r, l.g, l.b, l.a}) {
        // The edges of one channel: empty, full, all but the top bit, the top bit alone, and all
        // but the lowest bit. For mask 0xFF00 these are 0, 0xFF00, 0x7F00, 0x8000 and 0xFE00.
        for (std::uint32_t v : {0u, mask, mask & (mask >> 1), mask & ~(mask >> 1), mask & (mask - 1)}) {
          values.push_back(v);
          // The same channel value with all bits outside the mask set, so a decoder that lets a
          // neighbouring channel leak in gives a different result.
          values.push_back(~mask | v);
        }
      }
      while (values.size() < 0x10000) values.push_back(static_cast<std::uint32_t>(random()));
    }
    // Both branches end with 65536 values, which makes a picture of 256 x 256 and leaves nothing
    // to pad. Should the number change, count keeps the padding out of the comparison.
    const std::size_t count = values.size();
    values.resize((count + 255) / 256 * 256);  // whole rows of 256
    const auto file = LayoutDds(l, 256, static_cast<int>(values.size() / 256), values);
    DdsImage image;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image)) << l.name;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t v = values[i];
      // A missing alpha mask means opaque, a missing colour mask means 0.
      const std::uint32_t expected = (ScaledChannel(v, l.a, 255) << 24) | (ScaledChannel(v, l.r, 0) << 16) |
                                     (ScaledChannel(v, l.g, 0) << 8) | ScaledChannel(v, l.b, 0);
      ASSERT_EQ(image.argb[i], expected) << l.name << " value 0x" << std::hex << v;
    }
  }
}

// The texture gets exactly the decoded picture, row by row, whatever the
// format's path and however the sides round up.
TEST(DdsTest, TexturesHoldTheDecodedPicture) {
  HeadlessDevice headless = MakeHeadlessDevice();
  ASSERT_TRUE(headless);
  std::mt19937 random(77);
  for (const Layout& l : kLayouts) {
    // Neither 13 nor 6 is a power of two, so the 16 x 8 texture has padding both to the right of
    // the picture and below it.
    std::vector<std::uint32_t> values(13 * 6);
    for (std::uint32_t& v : values) v = static_cast<std::uint32_t>(random());
    const auto file = LayoutDds(l, 13, 6, values);
    DdsImage image;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image)) << l.name;
    Texture* texture = CreateTextureFromDds(*headless.device, file.data(), file.size());
    ASSERT_NE(texture, nullptr) << l.name;
    ASSERT_EQ(texture->Width(), 16);
    ASSERT_EQ(texture->Height(), 8);
    LockedRect rect;
    ASSERT_TRUE(texture->LockRect(rect));
    for (int y = 0; y < 8; ++y) {
      // The pitch is in bytes and may be more than the width in pixels times four, so the row is
      // found with a char pointer before it is read as pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rect.bits) + y * rect.pitch);
      for (int x = 0; x < 16; ++x) {
        const std::uint32_t expected = x < 13 && y < 6 ? image.argb[static_cast<std::size_t>(y) * 13 + x] : 0u;
        ASSERT_EQ(row[x], expected) << l.name << " at " << x << "," << y;
      }
    }
    texture->UnlockRect();
    texture->Release();
  }
}

// A tiny entry can claim a huge picture (a compressed pack entry of zeros,
// or a damaged header): anything over 4096 a side is refused before a
// single pixel is allocated.
TEST(DdsTest, PicturesLargerThanTheGameDrawsAreRefused) {
  const Layout& argb = kLayouts[0];
  DdsImage image;
  for (auto [width, height, accepted] : {std::tuple{4096, 1, true}, std::tuple{1, 4096, true},
                                         std::tuple{4097, 1, false}, std::tuple{1, 4097, false}}) {
    // The payload holds all the pixels the header claims, so a refusal can only come from the side
    // limit and not from missing data.
    const auto file = LayoutDds(argb, width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height));
    EXPECT_EQ(DecodeDds(file.data(), file.size(), image), accepted) << width << "x" << height;
  }
  HeadlessDevice headless = MakeHeadlessDevice();
  ASSERT_TRUE(headless);
  const auto wide = LayoutDds(argb, 4097, 1, std::vector<std::uint32_t>(4097));
  EXPECT_EQ(CreateTextureFromDds(*headless.device, wide.data(), wide.size()), nullptr);
}

// Files written by ImageMagick, checked against ImageMagick's own decoding.
TEST(DdsTest, FilesFromAStandardToolMatchItsDecoding) {
  const char* names[] = {"gradient_a8r8g8b8", "gradient_dxt1", "gradient_dxt3",
                         "gradient_dxt5",     "small_dxt1",    "small_dxt5"};
  for (const char* name : names) {
    const auto file = ReadFile(std::string(name) + ".dds");
    ASSERT_FALSE(file.empty()) << name;
    Image reference;
    ASSERT_TRUE(ReadPng(SourcePath("platform/testdata/" + std::string(name) + ".png"), reference)) << name;
    DdsImage image;
    ASSERT_TRUE(DecodeDds(file.data(), file.size(), image)) << name;
    ASSERT_EQ(image.width, reference.width) << name;
    ASSERT_EQ(image.height, reference.height) << name;
    int worst = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
        const Rgba e = reference.At(x, y);
        worst = std::max({worst, std::abs(static_cast<int>(p >> 24) - e.a),
                          std::abs(static_cast<int>((p >> 16) & 0xFF) - e.r),
                          std::abs(static_cast<int>((p >> 8) & 0xFF) - e.g),
                          std::abs(static_cast<int>(p & 0xFF) - e.b)});
      }
    }
    // Decoders may round the blended colours of DXT blocks differently, so the worst channel may
    // be off by up to 2 of 255.
    EXPECT_LE(worst, 2) << name;
  }
}

// Each shorter length must fail, down to zero bytes. That holds only for files that end with their
// top level: one with smaller levels after it could lose those bytes and still decode, so do not
// add such a file here.
TEST(DdsTest, TruncatedFilesGiveNothing) {
  for (const char* name : {"gradient_a8r8g8b8.dds", "gradient_dxt1.dds", "gradient_dxt5.dds", "small_dxt1.dds"}) {
    const auto file = ReadFile(name);
    ASSERT_FALSE(file.empty()) << name;
    DdsImage image;
    for (std::size_t size = 0; size < file.size(); ++size) {
      // A copy of exactly `size` bytes, so that reading past it is caught.
      const std::vector<unsigned char> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_FALSE(DecodeDds(cut.data(), cut.size(), image)) << name << " cut to " << size;
    }
  }
}

// Each entry overwrites one 32-bit header field of a fresh copy of a good file, so only that field
// can be the reason for the refusal. "at" is the byte offset from the start of the file, with the
// magic at 0.
TEST(DdsTest, RejectsWhatItCannotRead) {
  const auto good = ReadFile("gradient_dxt1.dds");
  ASSERT_FALSE(good.empty());
  DdsImage image;
  struct Damage {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  } damages[] = {
      {"magic", 0, 0x20534444 ^ 1},  {"header size", 4, 123},  {"height 0", 12, 0},
      {"width 0", 16, 0},            {"huge width", 16, 1u << 20}, {"pixel format size", 76, 0},
      {"unknown four cc", 84, 0x30315844 /* DX10 */}, {"cube map", 112, 0x200},
  };
  for (const Damage& d : damages) {
    auto bad = good;
    Put32(bad, d.at, d.value);
    EXPECT_FALSE(DecodeDds(bad.data(), bad.size(), image)) << d.name;
  }
  EXPECT_FALSE(DecodeDds(nullptr, 0, image));
  // A colour mask with holes in it.
  const auto holes = MakeDds(1, 1, 0x40, 16, 0xF0F0, 0x0700, 0x0008, 0, Pixels16({0}));
  // Red's mask 0xF0F0 has a gap at bits 8 to 11, so no single shift turns the channel into a plain
  // number.
  EXPECT_FALSE(DecodeDds(holes.data(), holes.size(), image));
}

TEST(DdsTest, GarbageNeverCrashes) {
  std::mt19937 random(12345);
  const auto sources = {ReadFile("gradient_a8r8g8b8.dds"), ReadFile("gradient_dxt3.dds"), ReadFile("small_dxt5.dds")};
  int decoded = 0;
  for (const auto& source : sources) {
    for (int round = 0; round < 3000; ++round) {
      auto bytes = source;
      const int flips = 1 + static_cast<int>(random() % 6);
      for (int f = 0; f < flips; ++f) {
        // Offsets 4 to 127: the magic is left alone, as damage there would end the decoding at
        // once, and the random bytes land in the header fields.
        bytes[4 + random() % 124] = static_cast<unsigned char>(random());
      }
      // Cuts to any length from nothing up to the full size, so a damaged header also meets too
      // little data.
      bytes.resize(random() % (bytes.size() + 1));
      DdsImage image;
      if (DecodeDds(bytes.data(), bytes.size(), image)) {
        ++decoded;
        ASSERT_EQ(image.argb.size(), static_cast<std::size_t>(image.width) * image.height);
      }
    }
  }
  EXPECT_GT(decoded, 0);  // harmless damage (in unused fields) still decodes
}

// The picture is 5 x 3, so the texture becomes 8 x 4.
TEST(DdsTest, TextureSidesRoundUpToPowersOfTwo) {
  HeadlessDevice headless = MakeHeadlessDevice();
  ASSERT_TRUE(headless);
  const auto file = ReadFile("small_dxt5.dds");
  DdsImage image;
  ASSERT_TRUE(DecodeDds(file.data(), file.size(), image));
  Texture* texture = CreateTextureFromDds(*headless.device, file.data(), file.size());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 8);
  EXPECT_EQ(texture->Height(), 4);
  EXPECT_EQ(texture->GetUsage(), Usage::Managed);
  LockedRect rect;
  ASSERT_TRUE(texture->LockRect(rect));
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rect.bits) + y * rect.pitch)[x];
  };
  EXPECT_EQ(pixel(0, 0), image.argb[0]);
  // The picture's last pixel. The decoded rows are 5 pixels wide while the texture's follow its
  // pitch, so a mix-up of the two shows here.
  EXPECT_EQ(pixel(4, 2), image.argb[2 * 5 + 4]);
  EXPECT_EQ(pixel(5, 0), 0u);  // outside the picture: transparent black
  EXPECT_EQ(pixel(0, 3), 0u);
  texture->UnlockRect();
  texture->Release();

  // 100 bytes end inside the 128-byte header.
  EXPECT_EQ(CreateTextureFromDds(*headless.device, file.data(), 100), nullptr);
}

}  // namespace
}  // namespace plat
