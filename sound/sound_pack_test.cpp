// Music and sounds from the generated pack, played on the real output
// device (SDL's dummy driver in tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "core/pack_services.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_manager.h"
#include "tools/asset_table.h"

namespace {

using Vesk::StreamState;

class FromPack : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("QUINTARA_BINARY_DIR");
    ASSERT_NE(dir, nullptr);
    SetPackRootName(std::string(dir) + "/data");
    g_VoiceOff = 0;
    g_SoundEffectsOff = 0;
    g_BgmOff = 0;
    g_BgmVolume = 0;
    manager_.SetFileReader(&ReadSoundFile);  // as start-up hands it over
    manager_.Init();
    ASSERT_NE(manager_.createdDevice, nullptr) << "the dummy output must open";
    manager_.SetVolume(0, 0);
    manager_.SetVolume(1, 0);
    manager_.SetVolume(2, 0);
  }
  void TearDown() override { SetPackRootName("data"); }

  // The mixer runs on the device's own thread: wait (bounded) until it has
  // consumed some of the channel's ring.
  bool CursorMoves(int c) {
    for (int i = 0; i < 500; ++i) {
      if (manager_.Channel(c).Buffer()->GetCurrentPosition() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  SoundManager manager_;
};

TEST_F(FromPack, TitleMusicStreamsThroughTheOutput) {
  manager_.PlayBgm("TITLE.ogg", 1, 9.26);
  Vesk::StreamChannel& music = manager_.Channel(kBgmChannel);
  ASSERT_TRUE(music.Loaded());
  EXPECT_EQ(music.State(), StreamState::Playing);
  EXPECT_STREQ(music.Decoder()->name, "TITLE.ogg");
  EXPECT_TRUE(music.Decoder()->loop);
  EXPECT_GT(music.Decoder()->samplesPerSecond, 0);
  EXPECT_TRUE(CursorMoves(kBgmChannel));
  manager_.StopBgm();
  EXPECT_FALSE(music.Loaded());
}

TEST_F(FromPack, PageSoundAndVoiceFilesLoad) {
  manager_.PlayPageSound();
  EXPECT_TRUE(manager_.Channel(kPageChannel).Loaded());
  EXPECT_EQ(manager_.Channel(kPageChannel).State(), StreamState::Playing);
  manager_.PlayVoiceFile("siora", 55, kHeroineVoiceChannel);
  EXPECT_TRUE(manager_.Channel(kHeroineVoiceChannel).Loaded());
  EXPECT_STREQ(manager_.Channel(kHeroineVoiceChannel).Decoder()->name, "siora_55.ogg");
  EXPECT_TRUE(CursorMoves(kHeroineVoiceChannel));
}

// The decoder refuses an image of more than one logical stream: every sound
// the pack holds is one, and opens.
TEST_F(FromPack, EverySoundIsOneStreamAndOpens) {
  int sounds = 0;
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    const packtool::AssetKind kind = f.row->kind;
    if (kind != packtool::AssetKind::Music && kind != packtool::AssetKind::Effect &&
        kind != packtool::AssetKind::Voice) {
      continue;
    }
    SCOPED_TRACE(packtool::EntryName(f));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadSoundFile(f.folder.c_str(), f.name.c_str(), &bytes));
    EXPECT_TRUE(Vesk::IsOneLogicalStream(bytes.data(), bytes.size()));
    Vesk::OggDecoderInMemory decoder(f.name.c_str(), true, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(decoder.ready);
    ++sounds;
  }
  EXPECT_GT(sounds, 0);
}

TEST_F(FromPack, AbsentMusicLeavesTheChannelSilent) {
  manager_.PlayBgm("NO_SUCH_MUSIC.ogg", 1, 0.0);
  EXPECT_FALSE(manager_.Channel(kBgmChannel).Loaded());
}

}  // namespace
