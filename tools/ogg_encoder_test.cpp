#include "tools/ogg_encoder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>

#include "tools/asset_table.h"
#include "tools/pack_builder.h"
#include "tools/sound_synth.h"

namespace packtool {
namespace {

struct Memory {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

std::size_t ReadMem(void* out, std::size_t size, std::size_t n, void* source) {
  auto* m = static_cast<Memory*>(source);
  const std::size_t left = m->bytes->size() - m->at;
  const std::size_t take = std::min(left, size * n);
  std::memcpy(out, m->bytes->data() + m->at, take);
  m->at += take;
  return size == 0 ? 0 : take / size;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m->at);
  if (whence == SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  m->at = static_cast<std::size_t>(to);
  return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

struct Decoded {
  bool opened = false;
  double seconds = 0.0;
  long rate = 0;
  int channels = 0;
  bool seekToLoop = false;
};

// Opens the stream as the game's decoder does, and seeks to `loop`.
Decoded Decode(const std::vector<std::uint8_t>& bytes, double loop) {
  Decoded d;
  Memory m{&bytes};
  OggVorbis_File vf;
  const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) return d;
  d.opened = true;
  d.seconds = ov_time_total(&vf, -1);
  const vorbis_info* info = ov_info(&vf, -1);
  d.rate = info->rate;
  d.channels = info->channels;
  d.seekToLoop = ov_time_seek(&vf, loop) == 0;
  ov_clear(&vf);
  return d;
}

const AssetRow* RowNamed(const std::string& pattern) {
  for (const AssetRow& r : AssetTable()) {
    if (r.pattern == pattern) return &r;
  }
  return nullptr;
}

TEST(OggEncoder, EveryMusicTrackRunsPastItsLoopPoint) {
  int tracks = 0;
  for (const AssetRow& r : AssetTable()) {
    if (r.kind != AssetKind::Music) continue;
    ++tracks;
    EXPECT_GT(r.seconds, r.loopSeconds + 1.0f) << r.pattern;
  }
  EXPECT_EQ(tracks, 20);
}

TEST(OggEncoder, MusicDecodesLongerThanItsLoopAndSeeksThere) {
  for (const char* name : {"ADV_MYSTERIOUS.ogg", "STAGE2_BOSS.ogg", "TITLE.ogg"}) {
    const AssetRow* row = RowNamed(name);
    ASSERT_NE(row, nullptr) << name;
    const std::vector<std::uint8_t> ogg =
        EncodeOggVorbis(SynthMusic(KeyOf(name), row->seconds, row->loopSeconds, kSoundRate),
                        kSoundRate, -0.1f);
    const Decoded d = Decode(ogg, row->loopSeconds);
    ASSERT_TRUE(d.opened) << name;
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.rate, kSoundRate);
    EXPECT_GT(d.seconds, row->loopSeconds) << name;
    EXPECT_NEAR(d.seconds, row->seconds, 0.05) << name;
    EXPECT_TRUE(d.seekToLoop) << name;
  }
}

TEST(OggEncoder, EffectsAndVoicesAreShortDistinctStreams) {
  const std::vector<std::uint8_t> a = EncodeOggVorbis(SynthEffect(KeyOf("Battle3.ogg"), 0.3f, kSoundRate), kSoundRate, 0.0f);
  const std::vector<std::uint8_t> b = EncodeOggVorbis(SynthEffect(KeyOf("Battle4.ogg"), 0.3f, kSoundRate), kSoundRate, 0.0f);
  const std::vector<std::uint8_t> v = EncodeOggVorbis(SynthVoice(KeyOf("siora_12.ogg"), 330.0f, 0.5f, kSoundRate), kSoundRate, 0.0f);
  for (const auto* s : {&a, &b, &v}) {
    const Decoded d = Decode(*s, 0.0);
    ASSERT_TRUE(d.opened);
    EXPECT_GT(d.seconds, 0.1);
    EXPECT_LT(d.seconds, 1.0);
  }
  EXPECT_NE(a, b);
}

TEST(OggEncoder, SameSamplesGiveSameBytes) {
  const std::vector<float> s = SynthVoice(KeyOf("boss3_20.ogg"), 215.0f, 0.5f, kSoundRate);
  EXPECT_EQ(EncodeOggVorbis(s, kSoundRate, 0.0f), EncodeOggVorbis(s, kSoundRate, 0.0f));
}

}  // namespace
}  // namespace packtool
