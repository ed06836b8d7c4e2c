/*
 * Checks the mixer through its public calls, sample by sample. Nearly all tests use a manual
 * device, where nothing moves until Mix is called, so that the output and the play cursor after a
 * given number of frames can be worked out in advance. The fixture keeps the buffers that Make
 * returns and releases them, with the device, after each test. Only the last test opens the
 * default output through SDL.
 */
#include "platform/sound_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using plat::LockedRegions;
using plat::PcmFormat;
using plat::SoundBuffer;
using plat::SoundDevice;

// Channels, rate, bits. A frame is 2 bytes in mono and 4 in stereo, which turns the byte offsets
// below into frames.
constexpr PcmFormat kMono44{1, 44100, 16};
constexpr PcmFormat kStereo44{2, 44100, 16};
constexpr PcmFormat kMono22{1, 22050, 16};

class Manual : public ::testing::Test {
 protected:
  void SetUp() override { device_ = SoundDevice::CreateManual(); }
  void TearDown() override {
    for (SoundBuffer* b : buffers_) b->Release();
    device_->Release();
  }
  SoundBuffer* Make(const PcmFormat& f, std::uint32_t bytes) {
    SoundBuffer* b = device_->CreateBuffer(f, bytes);
    if (b != nullptr) buffers_.push_back(b);
    return b;
  }
  // Fills the whole ring with 16-bit samples.
  static void Fill(SoundBuffer* b, const std::vector<std::int16_t>& samples) {
    LockedRegions r;
    ASSERT_TRUE(b->Lock(0, 0, true, &r));
    // The samples must fill the ring exactly, 100 of them for 200 bytes. A failed ASSERT leaves
    // only this helper; the test itself runs on.
    ASSERT_EQ(r.firstBytes, samples.size() * 2);
    std::memcpy(r.first, samples.data(), r.firstBytes);
    ASSERT_TRUE(b->Unlock(r));
  }
  std::vector<std::int16_t> Mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    device_->Mix(out.data(), frames);
    return out;
  }
  SoundDevice* device_ = nullptr;
  std::vector<SoundBuffer*> buffers_;
};

TEST_F(Manual, LockAtTheRingsEndGivesTwoRegions) {
  SoundBuffer* b = Make(kMono44, 1000);
  ASSERT_NE(b, nullptr);
  LockedRegions r;
  ASSERT_TRUE(b->Lock(800, 400, false, &r));
  EXPECT_EQ(r.firstBytes, 200u);
  EXPECT_EQ(r.secondBytes, 200u);
  ASSERT_NE(r.second, nullptr);
  // The refusal leaves r untouched, so it still describes the first lock for the writes below.
  EXPECT_FALSE(b->Lock(0, 10, false, &r)) << "one lock at a time";
  std::memset(r.first, 0x11, r.firstBytes);
  std::memset(r.second, 0x22, r.secondBytes);
  ASSERT_TRUE(b->Unlock(r));
  EXPECT_FALSE(b->Unlock(r));

  LockedRegions all;
  ASSERT_TRUE(b->Lock(0, 0, true, &all));
  EXPECT_EQ(all.firstBytes, 1000u);
  EXPECT_EQ(all.second, nullptr);
  EXPECT_EQ(all.secondBytes, 0u);
  const auto* bytes = static_cast<const unsigned char*>(all.first);
  for (int i = 0; i < 1000; ++i) {
    // The first region went to the ring's tail and the second to its head; the 600 bytes between
    // keep the zeros the ring was created with.
    const unsigned char want = i < 200 ? 0x22 : (i >= 800 ? 0x11 : 0);
    ASSERT_EQ(bytes[i], want) << i;
  }
  ASSERT_TRUE(b->Unlock(all));

  // A lock inside the ring has one region; invalid ranges are refused.
  ASSERT_TRUE(b->Lock(100, 300, false, &r));
  EXPECT_EQ(r.firstBytes, 300u);
  EXPECT_EQ(r.second, nullptr);
  ASSERT_TRUE(b->Unlock(r));
  // In turn: an offset just past the end, no bytes, and one byte more than the ring holds.
  EXPECT_FALSE(b->Lock(1000, 10, false, &r));
  EXPECT_FALSE(b->Lock(0, 0, false, &r));
  EXPECT_FALSE(b->Lock(0, 1001, false, &r));
}

TEST_F(Manual, WritesReachTheMixerOnlyAtUnlock) {
  SoundBuffer* b = Make(kMono44, 200);
  ASSERT_TRUE(b->Play(true));
  LockedRegions r;
  ASSERT_TRUE(b->Lock(0, 0, true, &r));
  std::vector<std::int16_t> ones(100, 1000);
  std::memcpy(r.first, ones.data(), 200);
  // Still silent, as the writes are so far only in the scratch copy. The cursor moves on by 10
  // frames, which does not matter with equal samples everywhere.
  EXPECT_EQ(Mix(10)[0], 0);
  ASSERT_TRUE(b->Unlock(r));
  EXPECT_EQ(Mix(10)[0], 1000);
}

TEST(VolumeLaw, GainIsTenToTheHundredthsOver2000) {
  struct Case {
    std::int32_t volume;
    double gain;
  };
  // -9999 must still give a small gain, as only the bottom itself is silent. The tolerance is
  // relative, plus a tiny fixed part for the expected gain of 0.
  for (const Case& c : {Case{0, 1.0}, Case{-600, 0.501187}, Case{-2000, 0.1}, Case{-6000, 0.001},
                        Case{-9999, 1.00115e-5}, Case{-10000, 0.0}}) {
    EXPECT_NEAR(plat::VolumeToGain(c.volume), c.gain, c.gain * 1e-4 + 1e-12) << c.volume;
  }
}

TEST_F(Manual, VolumeScalesTheMixAndRefusesOutOfRange) {
  SoundBuffer* b = Make(kMono44, 200);
  Fill(b, std::vector<std::int16_t>(100, 20000));
  ASSERT_TRUE(b->Play(true));
  // Every sample is 20000, so each one-frame mix shows the gain alone, wherever the cursor is.
  EXPECT_EQ(Mix(1)[0], 20000);
  ASSERT_TRUE(b->SetVolume(-600));
  // The 1.5 leaves room for rounding the gain to 16 bits of fraction and for the mixer's shift,
  // which rounds down: here 10023 against 10023.74.
  EXPECT_NEAR(Mix(1)[0], 20000 * 0.501187, 1.5);
  ASSERT_TRUE(b->SetVolume(-2000));
  EXPECT_NEAR(Mix(1)[0], 2000, 1.5);
  EXPECT_FALSE(b->SetVolume(1));
  EXPECT_FALSE(b->SetVolume(-10001));
  EXPECT_EQ(b->GetVolume(), -2000);
  ASSERT_TRUE(b->SetVolume(-10000));
  EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(Manual, ManyBuffersAddUpAndClip) {
  for (int i = 0; i < 40; ++i) {
    SoundBuffer* b = Make(kMono44, 200);
    Fill(b, std::vector<std::int16_t>(100, 100));
    ASSERT_TRUE(b->Play(true));
  }
  SoundBuffer* stereo = Make(kStereo44, 400);
  std::vector<std::int16_t> lr(200);
  for (std::size_t i = 0; i < lr.size(); i += 2) {
    lr[i] = 1000;
    lr[i + 1] = -1000;
  }
  Fill(stereo, lr);
  ASSERT_TRUE(stereo->Play(true));
  SoundBuffer* stopped = Make(kMono44, 200);
  Fill(stopped, std::vector<std::int16_t>(100, 7));
  // Left is 40 * 100 + 1000 = 5000 and right 4000 - 1000 = 3000; the stopped buffer would show up
  // as 7 too many.
  std::vector<std::int16_t> out = Mix(64);
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(out[static_cast<std::size_t>(i) * 2], 5000);
    ASSERT_EQ(out[static_cast<std::size_t>(i) * 2 + 1], 3000);
  }
  for (int i = 0; i < 2; ++i) {
    SoundBuffer* loud = Make(kMono44, 200);
    Fill(loud, std::vector<std::int16_t>(100, i == 0 ? 30000 : -30000));
    ASSERT_TRUE(loud->Play(true));
  }
  stereo->Stop();
  SoundBuffer* more = Make(kMono44, 200);
  Fill(more, std::vector<std::int16_t>(100, 30000));
  ASSERT_TRUE(more->Play(true));
  // The +30000 and -30000 pair cancels, so the sum is 4000 + 30000 = 34000, which clips.
  EXPECT_EQ(Mix(1)[0], 32767);
  more->SetVolume(-10000);
  for (int i = 0; i < 2; ++i) {
    SoundBuffer* low = Make(kMono44, 200);
    Fill(low, std::vector<std::int16_t>(100, -32768));
    ASSERT_TRUE(low->Play(true));
  }
  // 4000 - 2 * 32768 = -61536 clips at the other end; `more` still plays, but at gain 0.
  EXPECT_EQ(Mix(1)[0], -32768);
}

TEST_F(Manual, PlayCursorFollowsWhatTheMixerConsumed) {
  SoundBuffer* b = Make(kStereo44, 4000);  // 1000 frames
  EXPECT_EQ(b->GetCurrentPosition(), 0u);
  Mix(100);
  EXPECT_EQ(b->GetCurrentPosition(), 0u) << "a stopped buffer does not move";
  ASSERT_TRUE(b->Play(true));
  Mix(300);
  EXPECT_EQ(b->GetCurrentPosition(), 1200u);
  // 1100 frames in all in a ring of 1000 leave the cursor at frame 100, byte 400.
  Mix(800);
  EXPECT_EQ(b->GetCurrentPosition(), 400u) << "wraps while looping";
  EXPECT_TRUE(b->SetCurrentPosition(3999));
  EXPECT_EQ(b->GetCurrentPosition(), 3996u) << "rounded down to a frame";
  EXPECT_FALSE(b->SetCurrentPosition(4000));
  ASSERT_TRUE(b->Stop());
  EXPECT_FALSE(b->IsPlaying());
  ASSERT_TRUE(b->SetCurrentPosition(3600));
  ASSERT_TRUE(b->Play(false));
  Mix(50);
  EXPECT_EQ(b->GetCurrentPosition(), 3800u);
  // Only 50 frames are left after frame 950, so the play ends within this mix.
  Mix(100);
  EXPECT_FALSE(b->IsPlaying()) << "a one-shot play ends at the ring's end";
  EXPECT_EQ(b->GetCurrentPosition(), 0u);
}

TEST_F(Manual, OtherRatesAreResampledLinearly) {
  SoundBuffer* b = Make(kMono22, 200);  // 100 frames at 22,050 Hz
  std::vector<std::int16_t> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 100);
  Fill(b, ramp);
  ASSERT_TRUE(b->Play(true));
  std::vector<std::int16_t> out = Mix(9);
  const std::int16_t want[] = {0, 50, 100, 150, 200, 250, 300, 350, 400};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(out[static_cast<std::size_t>(i) * 2], want[i]) << i;
    EXPECT_EQ(out[static_cast<std::size_t>(i) * 2 + 1], want[i]) << i;
  }
  // 220.5 less two rounds of the 100-frame ring is frame 20.5; the position reports whole frames,
  // so byte 40.
  Mix(432);  // 441 output frames in all: 220.5 source frames
  EXPECT_EQ(b->GetCurrentPosition(), (220 % 100) * 2u);
}

// At the output rate each frame is the ring's next frame scaled by the
// volume, from wherever the cursor stands, across the ring's end (looping)
// or up to it, whatever the sizes of the mixes.
TEST_F(Manual, OutputRateBuffersPlayFrameForFrameFromAnyCursor) {
  struct Case {
    PcmFormat format;
    bool looping;
    std::uint32_t startFrame;
    std::int32_t volume;
  } cases[] = {{kStereo44, true, 0, 0},      {kStereo44, true, 250, -600}, {kStereo44, false, 250, -1},
               {kMono44, true, 77, -2345},   {kMono44, false, 0, 0},       {kMono44, false, 299, -10000}};
  const int kRingFrames = 301;
  for (const Case& c : cases) {
    SoundBuffer* b = Make(c.format, static_cast<std::uint32_t>(kRingFrames * c.format.BlockAlign()));
    ASSERT_NE(b, nullptr);
    std::vector<std::int16_t> ring(static_cast<std::size_t>(kRingFrames * c.format.channels));
    // 7919 is odd, so no value repeats within the ring, which makes a mixed-up frame or side
    // likely to show.
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::int16_t>((i * 7919) % 65536 - 32768);
    Fill(b, ring);
    ASSERT_TRUE(b->SetVolume(c.volume));
    ASSERT_TRUE(b->SetCurrentPosition(c.startFrame * static_cast<std::uint32_t>(c.format.BlockAlign())));
    ASSERT_TRUE(b->Play(c.looping));
    // The same rounding as in SetVolume, so the samples must match exactly, not just nearly.
    const std::int32_t gain = static_cast<std::int32_t>(std::lround(plat::VolumeToGain(c.volume) * 65536.0));
    std::vector<std::int16_t> out;
    // 611 frames in uneven pieces: a looping case passes the ring's end at least twice, and the
    // last piece is longer than the whole ring of 301.
    for (int frames : {1, 13, 200, 7, 390}) {
      const std::vector<std::int16_t> part = Mix(frames);
      out.insert(out.end(), part.begin(), part.end());
    }
    for (std::size_t k = 0; k < out.size() / 2; ++k) {
      const std::size_t frame = c.startFrame + k;
      for (int side = 0; side < 2; ++side) {
        std::int32_t want = 0;
        if (c.looping || frame < static_cast<std::size_t>(kRingFrames)) {
          const std::size_t f = frame % kRingFrames;
          const std::int16_t sample = ring[f * c.format.channels + (c.format.channels == 2 ? side : 0)];
          want = static_cast<std::int32_t>((static_cast<std::int64_t>(sample) * gain) >> 16);
        }
        ASSERT_EQ(out[k * 2 + side], want) << "case " << (&c - cases) << " frame " << k << " side " << side;
      }
    }
    EXPECT_EQ(b->IsPlaying(), c.looping) << "case " << (&c - cases);
    // Buffers stay with the device until TearDown; without this a looping one would sound in the
    // next case's mixes.
    b->Stop();
  }
}

TEST_F(Manual, UnsupportedFormatsAreRefused) {
  EXPECT_EQ(device_->CreateBuffer(PcmFormat{3, 44100, 16}, 600), nullptr);
  EXPECT_EQ(device_->CreateBuffer(PcmFormat{2, 44100, 8}, 600), nullptr);
  EXPECT_EQ(device_->CreateBuffer(PcmFormat{2, 0, 16}, 600), nullptr);
  EXPECT_EQ(device_->CreateBuffer(kStereo44, 0), nullptr);
  EXPECT_TRUE(device_->SetPrimaryFormat(PcmFormat{2, 44100, 16}));
  EXPECT_FALSE(device_->SetPrimaryFormat(PcmFormat{2, 48000, 16}));
}

TEST_F(Manual, ABufferOutlivesTheReleaseOfItsDevice) {
  SoundDevice* d = SoundDevice::CreateManual();
  SoundBuffer* b = d->CreateBuffer(kMono44, 100);
  ASSERT_NE(b, nullptr);
  // This deletes the device; the buffer's own reference keeps the core, whose lock the calls below
  // take.
  d->Release();
  b->AddRef();
  b->Release();
  EXPECT_TRUE(b->Play(true));
  b->Release();
}

// The default output opens on SDL's dummy driver in tests.
TEST(DefaultDevice, OpensAndSharesTheOutput) {
  SoundDevice* a = SoundDevice::Create();
  ASSERT_NE(a, nullptr);
  // Finds the core that `a` keeps alive and opens nothing.
  SoundDevice* b = SoundDevice::Create();
  ASSERT_NE(b, nullptr);
  SoundBuffer* buffer = b->CreateBuffer(kStereo44, 44100 * 4);
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(buffer->Play(true));
  EXPECT_TRUE(buffer->Stop());
  buffer->Release();
  a->Release();
  b->Release();
  // With the buffer and both devices gone the core is gone too, so this opens the output a second
  // time.
  SoundDevice* again = SoundDevice::Create();
  ASSERT_NE(again, nullptr);
  again->Release();
}

}  // namespace
