#include "sound/vorbis_pcm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound/ogg_decoder.h"
#include "sound/ogg_test_encoder.h"

namespace Vesk {
namespace {

// An in-memory stream, opened as the game opens its sounds.
class Stream : public OggDecoderInMemory {
 public:
  explicit Stream(const std::vector<std::uint8_t>& ogg)
      : OggDecoderInMemory("test.ogg", true, ogg.data(), static_cast<std::int32_t>(ogg.size())) {}
  OggVorbis_File* File() { return &file; }
};

// Everything a stream gives, read in pieces of the given sizes in turn,
// with each call's return value kept.
struct Decoded {
  std::vector<char> bytes;
  std::vector<long> returns;
};

Decoded DecodeAll(const std::vector<std::uint8_t>& ogg, bool library, const std::vector<int>& pieces) {
  Stream stream(ogg);
  OggVorbis_File* file = stream.File();
  Decoded d;
  if (!stream.ready) return d;
  for (std::size_t k = 0; d.returns.size() < 100000; ++k) {
    const int piece = pieces[k % pieces.size()];
    std::vector<char> buffer(static_cast<std::size_t>(piece) + 16, 0x5A);
    int link = -1;
    const long n = library ? ov_read(file, buffer.data(), piece, 0, 2, 1, &link)
                           : ReadPcm16(file, buffer.data(), piece, &link);
    d.returns.push_back(n);
    if (n > 0) d.bytes.insert(d.bytes.end(), buffer.begin(), buffer.begin() + n);
    // Nothing is written past what was asked for.
    for (std::size_t i = static_cast<std::size_t>(piece); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5A);
    if (n <= 0 && n != OV_HOLE) break;
  }
  return d;
}

// Mono and stereo, quiet and loud enough to clip, read in whole chunks and
// in pieces that end inside a frame: the same bytes and the same answers
// as the library's own 16-bit read.
TEST(VorbisPcmTest, GivesTheLibrarysSamplesAndAnswers) {
  for (int channels : {1, 2}) {
    for (double amplitude : {0.3, 1.7}) {
      const auto ogg = sound_test::EncodeOgg(sound_test::SineFrames(channels, 22050, 30011, 440.0, amplitude),
                                             channels, 22050, 0.1f);
      ASSERT_FALSE(ogg.empty());
      for (const std::vector<int>& pieces : std::vector<std::vector<int>>{{4096}, {4098, 6, 777, 30, 4096}, {1}}) {
        const Decoded expected = DecodeAll(ogg, true, pieces);
        const Decoded got = DecodeAll(ogg, false, pieces);
        if (pieces.size() == 1 && pieces[0] == 4096) {
          ASSERT_EQ(expected.bytes.size(), 30011u * 2 * channels);
        }
        EXPECT_EQ(got.returns, expected.returns) << channels << " channels, amplitude " << amplitude;
        EXPECT_TRUE(got.bytes == expected.bytes) << channels << " channels, amplitude " << amplitude;
      }
    }
  }
}

}  // namespace
}  // namespace Vesk
