#include "sound/stream_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "sound/ogg_decoder.h"
#include "sound/ogg_test_encoder.h"

namespace {

using Vesk::OggDecoderInMemory;
using Vesk::PCMDecoder;
using Vesk::StreamChannel;
using Vesk::StreamState;

constexpr int kRate = 22050;   // mono: the ring is 44,100 bytes, halves of 22,050
constexpr int kHalfFrames = kRate / 2;

Vesk::sp<PCMDecoder> Decoder(const std::vector<std::uint8_t>& image) {
  return Vesk::sp<PCMDecoder>(
      new OggDecoderInMemory("t.ogg", true, image.data(), static_cast<std::int32_t>(image.size())));
}

std::vector<char> DecodeAll(const std::vector<std::uint8_t>& image) {
  OggDecoderInMemory d("t.ogg", true, image.data(), static_cast<std::int32_t>(image.size()));
  std::vector<char> all;
  std::vector<char> piece(4096);
  for (;;) {
    std::uint32_t written = 0;
    const bool filled = d.Read(piece.data(), 4096, &written, nullptr, 0.0);
    all.insert(all.end(), piece.begin(), piece.begin() + written);
    if (!filled) return all;
  }
}

std::vector<char> Ring(plat::SoundBuffer* b) {
  plat::LockedRegions r;
  EXPECT_TRUE(b->Lock(0, 0, true, &r));
  std::vector<char> bytes(static_cast<const char*>(r.first), static_cast<const char*>(r.first) + r.firstBytes);
  b->Unlock(r);
  return bytes;
}

bool AllZero(const std::vector<char>& v, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (v[i] != 0) return false;
  }
  return true;
}

class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = Vesk::Com_ptr<plat::SoundDevice>(plat::SoundDevice::CreateManual());
    channel_.SetManualStreaming(true);
    channel_.SetDevice(device_);
  }
  // Advances the play cursor by `frames` frames of the 22,050 Hz ring.
  void Advance(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 4);
    device_->Mix(out.data(), frames * 2);
  }
  Vesk::Com_ptr<plat::SoundDevice> device_;
  StreamChannel channel_;
};

TEST(ChannelWithoutDevice, PrepareFails) {
  StreamChannel channel;
  channel.SetManualStreaming(true);
  EXPECT_FALSE(channel.Prepare(Decoder(sound_test::SineOgg(1, kRate, 0.3))));
  EXPECT_FALSE(channel.Loaded());
  EXPECT_EQ(channel.Buffer(), nullptr);
}

TEST_F(Channel, PrepareRefusesMissingOrClosedDecoders) {
  EXPECT_FALSE(channel_.Prepare(Vesk::sp<PCMDecoder>()));
  EXPECT_FALSE(channel_.Prepare(Vesk::sp<PCMDecoder>(new OggDecoderInMemory())));
  EXPECT_FALSE(channel_.Loaded());
}

TEST_F(Channel, FormatAndRingHoldOneSecond) {
  struct Case {
    int channels;
    int rate;
    std::uint16_t blockAlign;
    std::uint32_t bytes;
  };
  for (const Case& c : {Case{1, 22050, 2, 44100}, Case{2, 44100, 4, 176400}}) {
    StreamChannel ch;
    ch.SetManualStreaming(true);
    ch.SetDevice(device_);
    ASSERT_TRUE(ch.Prepare(Decoder(sound_test::SineOgg(c.channels, c.rate, 0.2))));
    const Vesk::BufferDescription& d = ch.Description();
    EXPECT_EQ(d.format.formatTag, 1);
    EXPECT_EQ(d.format.channels, c.channels);
    EXPECT_EQ(d.format.samplesPerSec, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(d.format.bitsPerSample, 16);
    EXPECT_EQ(d.format.blockAlign, c.blockAlign);
    EXPECT_EQ(d.format.avgBytesPerSec, c.bytes);
    EXPECT_EQ(d.bufferBytes, c.bytes);
    EXPECT_EQ(ch.Buffer()->Bytes(), c.bytes);
    EXPECT_TRUE(ch.Loaded());
    EXPECT_EQ(ch.State(), StreamState::Stopped);
  }
}

// A 0.3 s one-shot: silence goes into each half as the end passes through
// it, the state becomes stopped when the cursor next leaves the half with
// the end, and the ring stops on the pass after.
TEST_F(Channel, ShortSoundEndsAndStopsOnTheNextPass) {
  const std::vector<std::uint8_t> image = sound_test::SineOgg(1, kRate, 0.3);
  const std::vector<char> pcm = DecodeAll(image);
  ASSERT_EQ(pcm.size(), 6615u * 2);
  ASSERT_TRUE(channel_.Prepare(Decoder(image)));
  StreamChannel::StreamCursor c = channel_.BeginStream();  // the thread starts
  channel_.Stop();
  std::vector<char> ring = Ring(channel_.Buffer());
  EXPECT_EQ(0, std::memcmp(ring.data(), pcm.data(), pcm.size()));
  EXPECT_TRUE(AllZero(ring, pcm.size(), ring.size()));

  channel_.Play(false, 0.0);
  EXPECT_EQ(channel_.State(), StreamState::Playing);
  EXPECT_TRUE(channel_.Buffer()->IsPlaying());
  channel_.StreamPass(c);
  EXPECT_EQ(c.half, 22050u);
  EXPECT_FALSE(c.end0);

  Advance(kHalfFrames);  // 0.5 s: into the second half
  channel_.StreamPass(c);
  EXPECT_TRUE(c.end0);
  EXPECT_TRUE(c.secondHalfNext);
  ring = Ring(channel_.Buffer());
  EXPECT_TRUE(AllZero(ring, 0, 22050));
  EXPECT_EQ(channel_.State(), StreamState::Playing);

  Advance(kHalfFrames);  // wrapped into the first half
  channel_.StreamPass(c);
  EXPECT_TRUE(c.end1);
  EXPECT_FALSE(c.secondHalfNext);
  EXPECT_EQ(channel_.State(), StreamState::Playing);

  Advance(kHalfFrames);
  channel_.StreamPass(c);
  EXPECT_EQ(channel_.State(), StreamState::Stopped);
  EXPECT_TRUE(channel_.Buffer()->IsPlaying());

  channel_.StreamPass(c);
  EXPECT_FALSE(channel_.Buffer()->IsPlaying());
  EXPECT_FALSE(c.end0);
  EXPECT_FALSE(c.end1);
  EXPECT_TRUE(channel_.Loaded());

  // Played again, the pass starts from a fresh cursor.
  channel_.Stop();
  channel_.Play(false, 0.0);
  Advance(10);
  channel_.StreamPass(c);
  EXPECT_FALSE(c.secondHalfNext);
  EXPECT_EQ(channel_.State(), StreamState::Playing);
}

// 1.3 s looping at 0.5 s: the refill that meets the end goes on from the
// loop point inside the same half.
TEST_F(Channel, LoopingRefillContinuesFromTheLoopPoint) {
  const std::vector<std::uint8_t> image = sound_test::SineOgg(1, kRate, 1.3);
  const std::vector<char> pcm = DecodeAll(image);
  const std::size_t endFrames = pcm.size() / 2;  // 28,665
  ASSERT_TRUE(channel_.Prepare(Decoder(image)));
  StreamChannel::StreamCursor c = channel_.BeginStream();
  channel_.Stop();
  channel_.Play(true, 0.5);
  Advance(kHalfFrames);
  channel_.StreamPass(c);
  EXPECT_FALSE(c.end0);
  const std::vector<char> ring = Ring(channel_.Buffer());
  const std::size_t tail = (endFrames - 2 * kHalfFrames) * 2;  // 0.3 s to the end
  EXPECT_EQ(0, std::memcmp(ring.data(), pcm.data() + 2 * kHalfFrames * 2, tail));
  EXPECT_EQ(0, std::memcmp(ring.data() + tail, pcm.data() + kHalfFrames * 2, 22050 - tail));
  for (int i = 0; i < 20; ++i) {
    Advance(kHalfFrames);
    channel_.StreamPass(c);
  }
  EXPECT_EQ(channel_.State(), StreamState::Playing);
  EXPECT_FALSE(c.end0 || c.end1);
}

// At 11,025 Hz mono a second is 22,050 bytes, whose half is an odd number:
// the halves are split on a whole sample so every refill decodes whole
// samples and the stream reads on without a gap.
TEST_F(Channel, HalvesOfAnOddRingSplitOnAWholeSample) {
  const std::vector<std::uint8_t> image = sound_test::SineOgg(1, 11025, 3.0);
  const std::vector<char> pcm = DecodeAll(image);
  ASSERT_TRUE(channel_.Prepare(Decoder(image)));
  StreamChannel::StreamCursor c = channel_.BeginStream();
  EXPECT_EQ(c.half, 11024u);
  channel_.Stop();
  channel_.Play(false, 0.0);
  std::vector<std::int16_t> out(5600 * 4 * 2);
  device_->Mix(out.data(), 5600 * 4);  // past the middle of the ring
  channel_.StreamPass(c);
  EXPECT_FALSE(c.end0);
  device_->Mix(out.data(), 5600 * 4);  // wrapped into the first half
  channel_.StreamPass(c);
  EXPECT_FALSE(c.end1);
  const std::vector<char> ring = Ring(channel_.Buffer());
  EXPECT_EQ(0, std::memcmp(ring.data(), pcm.data() + 22050, 11024));
  EXPECT_EQ(0, std::memcmp(ring.data() + 11024, pcm.data() + 22050 + 11024, 11026));
}

TEST_F(Channel, ShortLoopingSoundRepeatsWithinThePrefill) {
  const std::vector<std::uint8_t> image = sound_test::SineOgg(1, kRate, 0.3);
  const std::vector<char> pcm = DecodeAll(image);
  ASSERT_TRUE(channel_.Prepare(Decoder(image)));
  channel_.Play(true, 0.0);  // the decoder now loops
  channel_.Stop();
  const std::vector<char> ring = Ring(channel_.Buffer());
  EXPECT_EQ(0, std::memcmp(ring.data(), pcm.data(), pcm.size()));
  EXPECT_EQ(0, std::memcmp(ring.data() + pcm.size(), pcm.data(), pcm.size()));
}

TEST_F(Channel, ResetWithoutThreadKeepsTheDecoder) {
  ASSERT_TRUE(channel_.Prepare(Decoder(sound_test::SineOgg(1, kRate, 0.2))));
  channel_.Reset();
  EXPECT_FALSE(channel_.Loaded());
  EXPECT_EQ(channel_.State(), StreamState::Idle);
  EXPECT_EQ(channel_.Buffer(), nullptr);
  EXPECT_TRUE(channel_.Decoder());
  channel_.Play(true, 0.0);  // an unloaded channel ignores play and stop
  channel_.Stop();
  EXPECT_EQ(channel_.State(), StreamState::Idle);
}

TEST_F(Channel, SecondPrepareKeepsTheRingOfTheSameFormat) {
  ASSERT_TRUE(channel_.Prepare(Decoder(sound_test::SineOgg(1, kRate, 0.2))));
  plat::SoundBuffer* first = channel_.Buffer();
  ASSERT_TRUE(channel_.Prepare(Decoder(sound_test::SineOgg(1, kRate, 0.4, 880.0))));
  EXPECT_EQ(channel_.Buffer(), first);
  // Another format gets a ring of its own, so it is not played at the
  // first sound's rate.
  ASSERT_TRUE(channel_.Prepare(Decoder(sound_test::SineOgg(2, 44100, 0.2))));
  EXPECT_EQ(channel_.Buffer()->Format().channels, 2);
  EXPECT_EQ(channel_.Buffer()->Format().samplesPerSecond, 44100);
  EXPECT_EQ(channel_.Description().bufferBytes, 176400u);
}

// The stream thread refills while the main thread stops, prefills and plays
// the same channel; run under ThreadSanitizer this shows they never overlap.
TEST(ChannelThread, MainThreadStopsAndPlaysWhileTheThreadRefills) {
  Vesk::Com_ptr<plat::SoundDevice> device(plat::SoundDevice::CreateManual());
  StreamChannel channel;
  channel.SetDevice(device);
  ASSERT_TRUE(channel.Prepare(Decoder(sound_test::SineOgg(1, kRate, 2.0))));
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    std::vector<std::int16_t> out(4410 * 2);
    while (!done) {
      device->Mix(out.data(), 4410);  // 0.05 s of ring per step
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 40; ++i) {
    channel.Play(i % 2 == 0, 0.25);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (i % 3 == 0) channel.Restart();
    if (i % 5 == 0) channel.Stop();
    channel.Prefill();
  }
  done = true;
  mixer.join();
  channel.Reset();
  EXPECT_FALSE(channel.Loaded());
}

}  // namespace
