#include "sound/ogg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "sound/ogg_play_drill.h"
#include "sound/ogg_test_encoder.h"

namespace {

using Vesk::OggDecoder;
using Vesk::OggDecoderInMemory;
using Vesk::PCMDecoder;

std::string Fixture(const char* name) {
  const char* dir = std::getenv("QUINTARA_SOURCE_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/sound/testdata/" + name;
}

// The whole stream, read in pieces by a decoder that does not loop.
std::vector<char> DecodeAll(PCMDecoder& d) {
  std::vector<char> all;
  std::vector<char> piece(4000);
  for (;;) {
    std::uint32_t written = 0;
    bool ended = false;
    const bool filled = d.Read(piece.data(), static_cast<std::uint32_t>(piece.size()), &written, &ended, 0.0);
    all.insert(all.end(), piece.begin(), piece.begin() + written);
    if (!filled) break;
  }
  return all;
}

class InMemory : public ::testing::Test {
 protected:
  static constexpr int kRate = 22050;
  static constexpr int kFrames = 11025;  // half a second, mono
  void SetUp() override {
    image_ = sound_test::SineOgg(1, kRate, 0.5);
    ASSERT_FALSE(image_.empty());
    OggDecoderInMemory ref("ref.ogg", true, image_.data(), static_cast<std::int32_t>(image_.size()));
    ASSERT_TRUE(ref.ready);
    pcm_ = DecodeAll(ref);
  }
  OggDecoderInMemory Make() const {
    return OggDecoderInMemory("a.ogg", true, image_.data(), static_cast<std::int32_t>(image_.size()));
  }
  std::vector<std::uint8_t> image_;
  std::vector<char> pcm_;
};

TEST(MemoryCallbacks, SeekMovesAndClampsThePosition) {
  struct Case {
    int start;
    int whence;
    std::int64_t offset;
    int result;
    int position;
  };
  const Case cases[] = {
      {40, SEEK_SET, 10, 0, 10},
      {40, SEEK_CUR, 5, 0, 45},
      {40, SEEK_END, -10, 0, 90},
      {40, SEEK_SET, 100, 0, 100},
      {40, SEEK_END, 10, -1, 100},       // past the end: clamped
      {40, SEEK_CUR, -50, -1, 0},        // before the start: clamped
      {40, 7, 0, -1, 40},                // unknown whence: unchanged
      {40, SEEK_SET, 0x100000010LL, 0, 16},  // only the low 32 bits count
  };
  for (const Case& c : cases) {
    OggDecoderInMemory d;
    d.size = 100;
    d.position = c.start;
    EXPECT_EQ(OggDecoderInMemory::SeekCallback(&d, c.offset, c.whence), c.result)
        << c.whence << " " << c.offset;
    EXPECT_EQ(d.position, c.position) << c.whence << " " << c.offset;
    EXPECT_EQ(OggDecoderInMemory::TellCallback(&d), c.position);
  }
}

TEST(MemoryCallbacks, ReadCopiesWholeElementsOnly) {
  OggDecoderInMemory d;
  auto* bytes = new char[10];
  std::memcpy(bytes, "0123456789", 10);
  d.data.ResetArray(bytes);
  d.size = 10;
  d.position = 7;
  char out[8] = {};
  EXPECT_EQ(OggDecoderInMemory::ReadCallback(out, 2, 5, &d), 1u);  // 3 bytes left: one 2-byte element
  EXPECT_EQ(std::string(out, 2), "78");
  EXPECT_EQ(d.position, 9);
  EXPECT_EQ(OggDecoderInMemory::ReadCallback(nullptr, 1, 5, &d), 0u);
  EXPECT_EQ(OggDecoderInMemory::ReadCallback(out, 0, 5, &d), 0u);
  EXPECT_EQ(OggDecoderInMemory::ReadCallback(out, 1, 5, &d), 1u);
  EXPECT_EQ(out[0], '9');
  EXPECT_EQ(OggDecoderInMemory::ReadCallback(out, 1, 5, &d), 0u);
  EXPECT_EQ(OggDecoderInMemory::CloseCallback(&d), 0);
}

TEST_F(InMemory, OpensWithTheStreamFormatAndDecodesEveryFrame) {
  OggDecoderInMemory d = Make();
  EXPECT_TRUE(d.ready);
  EXPECT_EQ(d.channels, 1);
  EXPECT_EQ(d.samplesPerSecond, kRate);
  EXPECT_EQ(d.bitsPerSample, 16);
  EXPECT_STREQ(d.name, "a.ogg");
  EXPECT_EQ(pcm_.size(), static_cast<std::size_t>(kFrames) * 2);
}

TEST_F(InMemory, LoopingReadContinuesFromTheLoopPointAcrossTheEnd) {
  OggDecoderInMemory d = Make();
  d.loop = true;
  const std::size_t total = pcm_.size();
  std::vector<char> skip(total - 6000);
  ASSERT_TRUE(d.Read(skip.data(), static_cast<std::uint32_t>(skip.size()), nullptr, nullptr, 0.0));

  std::vector<char> buf(10000);
  std::uint32_t written = 0;
  bool ended = true;
  const double loopSeconds = 0.2;  // frame 4410
  EXPECT_TRUE(d.Read(buf.data(), 10000, &written, &ended, loopSeconds));
  EXPECT_EQ(written, 10000u);
  EXPECT_FALSE(ended);
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data() + total - 6000, 6000));
  EXPECT_EQ(0, std::memcmp(buf.data() + 6000, pcm_.data() + 4410 * 2, 4000));
}

TEST_F(InMemory, NonLoopingEndReportsWhatWasDecodedAndZeroesTheRest) {
  OggDecoderInMemory d = Make();
  const std::size_t total = pcm_.size();
  std::vector<char> skip(total - 6000);
  ASSERT_TRUE(d.Read(skip.data(), static_cast<std::uint32_t>(skip.size()), nullptr, nullptr, 0.0));

  std::vector<char> buf(10000, '\x5A');
  std::uint32_t written = 0;
  bool ended = false;
  EXPECT_FALSE(d.Read(buf.data(), 10000, &written, &ended, 0.0));
  EXPECT_TRUE(ended);
  EXPECT_EQ(written, 6000u);
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data() + total - 6000, 6000));
  EXPECT_EQ(std::vector<char>(buf.begin() + 6000, buf.end()), std::vector<char>(4000, 0));
  // Stays ready; later reads give silence and the end again.
  EXPECT_TRUE(d.ready);
  std::fill(buf.begin(), buf.end(), '\x5A');
  EXPECT_FALSE(d.Read(buf.data(), 100, &written, &ended, 0.0));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(std::vector<char>(buf.begin(), buf.begin() + 100), std::vector<char>(100, 0));
}

TEST_F(InMemory, NullBufferEndsWithoutDecoding) {
  OggDecoderInMemory d = Make();
  std::uint32_t written = 99;
  bool ended = false;
  EXPECT_FALSE(d.Read(nullptr, 1000, &written, &ended, 0.0));
  EXPECT_TRUE(ended);
  EXPECT_EQ(written, 0u);
  std::vector<char> buf(1000);
  ASSERT_TRUE(d.Read(buf.data(), 1000, nullptr, nullptr, 0.0));
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data(), 1000));
}

TEST_F(InMemory, ClosedDecoderReadsNothing) {
  OggDecoderInMemory d;
  std::vector<char> buf(16, 'x');
  std::uint32_t written = 7;
  bool ended = false;
  EXPECT_FALSE(d.Read(buf.data(), 16, &written, &ended, 0.0));
  EXPECT_EQ(written, 7u);  // outputs untouched
  EXPECT_FALSE(ended);
  EXPECT_EQ(buf[0], 'x');
}

TEST_F(InMemory, EmptyOrInvalidImagesLeaveTheDecoderClosed) {
  OggDecoderInMemory d;
  EXPECT_FALSE(d.SetMemory("x.ogg", true, image_.data(), 0));
  EXPECT_FALSE(d.ready);
  const char junk[] = "this is not an ogg vorbis stream at all";
  EXPECT_FALSE(d.SetMemory("x.ogg", true, junk, sizeof junk));
  EXPECT_FALSE(d.ready);
  EXPECT_EQ(d.size, 0);
  EXPECT_FALSE(d.Clone());
}

TEST_F(InMemory, CloneStartsAtTheBeginningAndSharesTheImage) {
  OggDecoderInMemory d = Make();
  std::vector<char> buf(5000);
  ASSERT_TRUE(d.Read(buf.data(), 5000, nullptr, nullptr, 0.0));
  Vesk::sp<PCMDecoder> clone = d.Clone();
  ASSERT_TRUE(clone);
  EXPECT_EQ(d.data.UseCount(), 2);
  ASSERT_TRUE(clone->Read(buf.data(), 5000, nullptr, nullptr, 0.0));
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data(), 5000));
  // The cloned decoder goes on from where it had stopped.
  ASSERT_TRUE(d.Read(buf.data(), 5000, nullptr, nullptr, 0.0));
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data() + 5000, 5000));
}

// A stream that has decoded nothing yet is at its start: rewinding it does
// not seek (the image is not even touched).
TEST_F(InMemory, RewindingAFreshStreamDoesNotSeek) {
  OggDecoderInMemory d = Make();
  const std::int32_t at = d.position;
  d.Rewind();
  EXPECT_EQ(d.position, at);
  std::vector<char> buf(3000);
  ASSERT_TRUE(d.Read(buf.data(), 3000, nullptr, nullptr, 0.0));
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data(), 3000));
  Vesk::sp<PCMDecoder> clone = d.Clone();
  ASSERT_TRUE(clone);
  const std::int32_t cloneAt = static_cast<OggDecoderInMemory&>(*clone).position;
  clone->Rewind();
  EXPECT_EQ(static_cast<OggDecoderInMemory&>(*clone).position, cloneAt);
}

TEST_F(InMemory, RewindGoesBackToTheStart) {
  OggDecoderInMemory d = Make();
  std::vector<char> buf(3000);
  ASSERT_TRUE(d.Read(buf.data(), 3000, nullptr, nullptr, 0.0));
  d.Rewind();
  ASSERT_TRUE(d.Read(buf.data(), 3000, nullptr, nullptr, 0.0));
  EXPECT_EQ(0, std::memcmp(buf.data(), pcm_.data(), 3000));
}

// A loop point at or past the end would read nothing after every seek; the
// stream ends instead of looping forever.
TEST_F(InMemory, LoopPointAtOrPastTheEndEndsTheStream) {
  for (const double loopSeconds : {0.5, 3.0}) {
    OggDecoderInMemory d = Make();
    d.loop = true;
    std::vector<char> buf(pcm_.size() + 5000);
    std::uint32_t written = 0;
    bool ended = false;
    EXPECT_FALSE(d.Read(buf.data(), static_cast<std::uint32_t>(buf.size()), &written, &ended, loopSeconds))
        << loopSeconds;
    EXPECT_TRUE(ended);
    EXPECT_EQ(written, pcm_.size());
  }
}

TEST(InMemoryEmpty, EmptyLoopingStreamEnds) {
  const std::vector<std::uint8_t> image = sound_test::EncodeOgg({}, 1, 22050);
  OggDecoderInMemory d("empty.ogg", true, image.data(), static_cast<std::int32_t>(image.size()));
  if (!d.ready) GTEST_SKIP() << "no stream without samples";
  d.loop = true;
  std::vector<char> buf(4096);
  std::uint32_t written = 1;
  bool ended = false;
  EXPECT_FALSE(d.Read(buf.data(), 4096, &written, &ended, 0.0));
  EXPECT_TRUE(ended);
  EXPECT_EQ(written, 0u);
}

// A damaged page is a hole in the stream: it is skipped, decoding goes on
// after it, and nothing lands outside the buffer.
TEST(Damaged, HoleIsSkippedInsideTheBuffer) {
  std::vector<std::uint8_t> damaged = sound_test::SineOgg(1, 22050, 20.0);
  const std::size_t full = 20u * 22050u * 2u;
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; i += 7) damaged[i] ^= 0x5A;
  OggDecoderInMemory d("bad.ogg", true, damaged.data(), static_cast<std::int32_t>(damaged.size()));
  ASSERT_TRUE(d.ready);
  std::vector<char> guarded(3 * 4096, '\x77');
  char* buf = guarded.data() + 4096;
  std::size_t total = 0;
  bool ended = false;
  for (int i = 0; i < 1000 && !ended; ++i) {
    std::uint32_t written = 0;
    d.Read(buf, 4096, &written, &ended, 0.0);
    EXPECT_LE(written, 4096u);
    total += written;
  }
  EXPECT_TRUE(ended);
  EXPECT_GT(total, full / 2) << "decoding goes on after the hole";
  EXPECT_LT(total, full) << "the damaged page is missing";
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ(guarded[static_cast<std::size_t>(i)], '\x77');
    ASSERT_EQ(guarded[static_cast<std::size_t>(i + 2 * 4096)], '\x77');
  }
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sounds of the pack damaged by the fuzzer (fuzz ogg): their packets hold
// damage that libvorbis reports as a stream error when it decodes from the
// start, but that makes it divide by zero when it decodes after a seek.
std::vector<std::string> DamagedCorpus() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Fixture("damaged"))) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A decode error ends the stream for good: the end is reported, later reads
// give silence, and neither the loop nor a rewind seeks it.
TEST(Damaged, ADecodeErrorEndsTheStreamAndNothingSeeksIt) {
  const std::vector<std::string> files = DamagedCorpus();
  ASSERT_FALSE(files.empty());
  const std::vector<std::uint8_t> image = FileBytes(files.front());
  OggDecoderInMemory d("damaged.ogg", true, image.data(), static_cast<std::int32_t>(image.size()));
  ASSERT_TRUE(d.ready);
  d.Rewind();  // fresh: no seek
  d.loop = true;
  std::vector<char> buf(4096, 'x');
  for (int i = 0; i < 3; ++i) {
    std::uint32_t written = 99;
    bool ended = false;
    EXPECT_FALSE(d.Read(buf.data(), 4096, &written, &ended, 0.0)) << i;
    EXPECT_TRUE(ended) << i;
    EXPECT_EQ(written, 0u) << i;
    EXPECT_EQ(std::vector<char>(buf.begin(), buf.end()), std::vector<char>(4096, 0)) << i;
    const std::int32_t at = d.position;
    d.Rewind();
    EXPECT_EQ(d.position, at) << i;
  }
}

// The whole corpus played as the game plays a sound, at the loop points of
// the game's music, ends without a crash (the sanitizer build runs it too).
TEST(Damaged, TheFuzzersCorpusPlaysWithoutCrashing) {
  for (const std::string& file : DamagedCorpus()) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> image = FileBytes(file);
    ASSERT_FALSE(image.empty());
    for (const double loopSeconds : {0.0, 0.2, 14.029}) Vesk::PlayLikeTheGame(image.data(), image.size(), loopSeconds);
  }
}

// The pages of an image, read from its start: where each starts and how
// long its header and body are.
struct Page {
  std::size_t at;
  std::size_t head;
  std::size_t body;
};

std::vector<Page> PagesOf(const std::vector<std::uint8_t>& b) {
  std::vector<Page> pages;
  std::size_t at = 0;
  while (at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0) {
    Page p{at, 27u + b[at + 26], 0};
    for (std::size_t s = 27; s < p.head; ++s) p.body += b[at + s];
    pages.push_back(p);
    at += p.head + p.body;
  }
  return pages;
}

void Reseal(std::vector<std::uint8_t>& b, const Page& p) {
  ogg_page page{&b[p.at], static_cast<long>(p.head), &b[p.at + p.head], static_cast<long>(p.body)};
  ogg_page_checksum_set(&page);
}

// A copy of the image whose every page carries the serial number plus one,
// each page's checksum made good again: the next link of a chain.
std::vector<std::uint8_t> NextLink(std::vector<std::uint8_t> b) {
  for (const Page& p : PagesOf(b)) {
    ++b[p.at + 14];
    Reseal(b, p);
  }
  return b;
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Images of two logical streams are refused before libvorbisfile opens them
// (it leaks opening some damaged chains); damage that is no whole page of
// another stream is left to the decoder as before.
TEST(OneLogicalStream, ImagesOfASecondStreamAreRefused) {
  const std::vector<std::uint8_t> one = sound_test::SineOgg(1, 22050, 0.5);
  const std::vector<Page> pages = PagesOf(one);
  ASSERT_GE(pages.size(), 3u);

  // A whole page of the next link hidden inside the body of the last page,
  // whose own checksum is made good: a reader from the start never sees it,
  // a seek into that page syncs to it.
  std::vector<std::uint8_t> hidden = one;
  {
    const std::vector<std::uint8_t> link = NextLink(one);
    const Page first = PagesOf(link).front();
    const Page& last = pages.back();
    ASSERT_GE(last.body, first.head + first.body + 8);
    std::copy_n(link.begin(), first.head + first.body, hidden.begin() + static_cast<std::ptrdiff_t>(last.at + last.head + 4));
    Reseal(hidden, last);
  }
  // A capture pattern and another serial number with no good page behind.
  std::vector<std::uint8_t> stray = NextLink(one);
  stray[pages[1].at + 22] ^= 0x01;  // checksum of the second page broken
  stray = Joined(one, std::vector<std::uint8_t>(stray.begin() + static_cast<std::ptrdiff_t>(pages[1].at),
                                                stray.begin() + static_cast<std::ptrdiff_t>(pages[2].at)));

  const std::vector<std::uint8_t> next = NextLink(one);
  const std::vector<std::uint8_t> nextFromItsSecondPage(next.begin() + static_cast<std::ptrdiff_t>(pages[1].at), next.end());

  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    bool oneStream;
  };
  const Case cases[] = {
      {"one link", one, true},
      {"two links", Joined(one, next), false},
      {"second link only from its second page", Joined(one, nextFromItsSecondPage), false},
      {"page of a second link hidden in a page", hidden, false},
      {"damaged page of another serial number", stray, true},
      {"the stream twice over, one serial number", Joined(one, one), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Vesk::IsOneLogicalStream(c.image.data(), c.image.size()), c.oneStream);
    OggDecoderInMemory d("chain.ogg", true, c.image.data(), static_cast<std::int32_t>(c.image.size()));
    EXPECT_EQ(d.ready, c.oneStream);
    if (!c.oneStream) {
      EXPECT_EQ(d.size, 0);
      EXPECT_FALSE(d.Clone());
      char buf[64];
      EXPECT_FALSE(d.Read(buf, sizeof buf, nullptr, nullptr, 0.0));
    }
  }
}

// A file made by a standard encoder: 0.5 s at 22,050 Hz, a 440 Hz sine at
// half scale on the left and an 880 Hz sine at quarter scale on the right.
TEST(KnownFile, DecodesToTheTonesItWasMadeFrom) {
  OggDecoder d(Fixture("two_tones.ogg").c_str());
  ASSERT_TRUE(d.ready);
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.samplesPerSecond, 22050);
  const std::vector<char> bytes = DecodeAll(d);
  const int frames = 11025;
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(frames) * 4);
  std::vector<std::int16_t> pcm(bytes.size() / 2);
  std::memcpy(pcm.data(), bytes.data(), bytes.size());

  struct Tone {
    int channel;
    double hz;
    double amplitude;
  };
  for (const Tone& t : {Tone{0, 440.0, 16384.0}, Tone{1, 880.0, 8192.0}}) {
    double s = 0;
    double c = 0;
    for (int i = 0; i < frames; ++i) {
      const double w = 2.0 * std::numbers::pi * t.hz * i / 22050.0;
      s += pcm[static_cast<std::size_t>(i) * 2 + t.channel] * std::sin(w);
      c += pcm[static_cast<std::size_t>(i) * 2 + t.channel] * std::cos(w);
    }
    s *= 2.0 / frames;
    c *= 2.0 / frames;
    EXPECT_NEAR(s, t.amplitude, t.amplitude * 0.03) << t.hz;
    EXPECT_NEAR(c, 0.0, t.amplitude * 0.03) << t.hz;
    double residual = 0;
    for (int i = 0; i < frames; ++i) {
      const double w = 2.0 * std::numbers::pi * t.hz * i / 22050.0;
      const double e = pcm[static_cast<std::size_t>(i) * 2 + t.channel] - s * std::sin(w);
      residual += e * e;
    }
    EXPECT_LT(std::sqrt(residual / frames), t.amplitude * 0.05) << t.hz;
  }
}

TEST(KnownFile, FileDecoderOpensClonesAndFailsCleanly) {
  OggDecoder none(nullptr);
  EXPECT_FALSE(none.ready);
  EXPECT_FALSE(none.Open(nullptr));
  EXPECT_FALSE(none.Open(Fixture("missing.ogg").c_str()));
  EXPECT_FALSE(none.Clone());

  OggDecoder d(Fixture("two_tones.ogg").c_str());
  ASSERT_TRUE(d.ready);
  std::vector<char> a(8000);
  std::vector<char> b(8000);
  ASSERT_TRUE(d.Read(a.data(), 8000, nullptr, nullptr, 0.0));
  Vesk::sp<PCMDecoder> clone = d.Clone();
  ASSERT_TRUE(clone);
  ASSERT_TRUE(clone->Read(b.data(), 8000, nullptr, nullptr, 0.0));
  EXPECT_EQ(a, b);

  OggDecoderInMemory fromFile;
  ASSERT_TRUE(fromFile.SetMemory(Fixture("two_tones.ogg").c_str(), false, nullptr, 0));
  ASSERT_TRUE(fromFile.Read(b.data(), 8000, nullptr, nullptr, 0.0));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(fromFile.SetMemory(Fixture("missing.ogg").c_str(), false, nullptr, 0));
  EXPECT_FALSE(fromFile.ready);
  d.Close();
  EXPECT_FALSE(d.ready);
  EXPECT_EQ(d.name[0], '\0');
  EXPECT_EQ(d.channels, 0);
}

}  // namespace
