/*
 * Exercises the sound manager without audio hardware or a file system. A manually driven device
 * moves playback only when a test mixes frames, so cursor positions can be compared exactly, and a
 * fake reader serves sounds from a map and logs each attempt. Requests go through the global board
 * and take effect at ProcessRequests. The settings, files and read log are globals too, so the
 * fixture resets them before each test that uses it.
 */
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sound/ogg_test_encoder.h"
#include "sound/sound_blobs.h"
#include "sound/sound_settings.h"

namespace {

using Vesk::StreamState;

// Keyed by "folder/name". It is a global because SoundFileReader is a plain function pointer and
// cannot carry a capture.
std::map<std::string, std::vector<std::uint8_t>> g_files;
std::vector<std::string> g_reads;

bool ReadTestFile(const char* folder, const char* name, std::vector<std::uint8_t>* out) {
  const std::string key = std::string(folder) + "/" + name;
  // Logged before the lookup, so a failed read counts too; the missing-music test depends on that.
  g_reads.push_back(key);
  const auto it = g_files.find(key);
  if (it == g_files.end()) return false;
  *out = it->second;
  return true;
}

// The expected values are 500 * log2(remaining share), truncated toward zero: 75 percent leaves a
// quarter, two halvings, so -1000; 90 leaves a tenth, -1660.96, so -1660. At 100 nothing remains
// and the logarithm has no value, hence the fixed floor of -10000.
TEST(Attenuate, FollowsTheFiveDecibelsPerHalvingTable) {
  struct Case {
    std::int32_t percent;
    std::int32_t volume;
  };
  const Case cases[] = {{0, 0},        {5, -37},      {10, -76},     {25, -207},
                        {50, -500},    {75, -1000},   {90, -1660},   {95, -2160},
                        {99, -3321},   {100, -10000},
                        // Out of range (a damaged save file): clamped.
                        {-5, 0},       {150, -10000}, {INT32_MIN, 0}, {INT32_MAX, -10000}};
  for (const Case& c : cases) EXPECT_EQ(Attenuate(c.percent), c.volume) << c.percent;
}

// Equal priorities replay only at 1, which is also the idle value; 2 and 3 need a strictly higher
// request, so nothing plays over 3. Request 0 means none pending.
TEST(RequestRule, PriorityDecidesWhetherARequestPlays) {
  struct Case {
    std::int32_t playing;
    std::int32_t request;
    bool plays;
  };
  const Case cases[] = {
      {1, 0, false}, {1, 1, true},  {1, 2, true},  {1, 3, true},  {2, 1, false},
      {3, 1, false}, {2, 2, false}, {2, 3, true},  {3, 3, false}, {3, 2, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestPlays(c.playing, c.request), c.plays) << c.playing << " " << c.request;
}

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    g_VoiceOff = 0;
    g_SoundEffectsOff = 0;
    g_BgmOff = 0;
    g_BgmVolume = 0;
    g_files.clear();
    g_reads.clear();
    device_ = plat::SoundDevice::CreateManual();
    // InitWithDevice takes over one reference; this second one keeps device_ valid for Advance and
    // is given back in TearDown.
    device_->AddRef();
    manager_.InitWithDevice(device_);
    manager_.SetFileReader(&ReadTestFile);
    manager_.SetVolume(0, 0);
    manager_.SetVolume(1, 0);
    manager_.SetVolume(2, 0);
    tone_ = sound_test::SineOgg(1, 22050, 0.4);
  }
  void TearDown() override {
    // The blobs are globals that outlive the fixture, so a clip left here would reach later tests.
    for (SoundBlob& b : g_HeroineVoiceBlobs) b = SoundBlob{};
    device_->Release();
  }
  void LoadEffect(int c) {
    manager_.LoadIntoChannel("SOUNDEFFECT_x.ogg", c, tone_.data(), static_cast<std::int32_t>(tone_.size()));
    // A fatal assertion in a helper returns only from the helper; the calling test still runs on.
    ASSERT_TRUE(manager_.Channel(c).Loaded());
  }
  void Advance(int outputFrames) {
    // The mix is interleaved stereo, two samples per frame.
    std::vector<std::int16_t> out(static_cast<std::size_t>(outputFrames) * 2);
    device_->Mix(out.data(), outputFrames);
  }
  // Needs a channel that has been loaded, since the buffer is created while preparing a sound.
  std::uint32_t Cursor(int c) { return manager_.Channel(c).Buffer()->GetCurrentPosition(); }
  // Writes the board directly, whatever the switches or the pending priority; PostEffectRequest
  // would refuse while effects are off.
  void Post(int c, int priority) {
    g_SoundRequest[c] = priority;
    g_SoundRequestArg[c] = 0;
  }

  plat::SoundDevice* device_ = nullptr;
  SoundManager manager_;
  std::vector<std::uint8_t> tone_;
};

TEST_F(Manager, SetVolumeFillsTheCategoriesChannels) {
  LoadEffect(3);
  manager_.SetVolume(1, 50);
  EXPECT_EQ(manager_.Volume(0), 0);
  EXPECT_EQ(manager_.Volume(1), -500);
  EXPECT_EQ(manager_.Volume(2), -500);
  EXPECT_EQ(manager_.Volume(3), 0);
  manager_.SetVolume(2, 100);
  for (int c = 3; c < kSoundChannelCount; ++c) EXPECT_EQ(manager_.Volume(c), -10000) << c;
  // A loaded channel's buffer follows the setting at once, not just at the next play.
  EXPECT_EQ(manager_.Channel(3).Buffer()->GetVolume(), -10000);
  manager_.SetVolume(0, 25);
  EXPECT_EQ(manager_.Volume(0), -207);
  // The music category also moves the fade's starting point, stored as a percent and not in
  // decibels.
  EXPECT_EQ(g_BgmFade, 25);
}

TEST_F(Manager, EffectRequestsPlayByPriorityAndLiveOneFrame) {
  LoadEffect(5);
  Post(5, 1);
  manager_.ProcessRequests();
  EXPECT_EQ(manager_.Channel(5).State(), StreamState::Playing);
  EXPECT_EQ(g_SoundRequest[5], 0);
  EXPECT_EQ(g_SoundRequestPrev[5], 1);

  // A second priority-1 request restarts it.
  Advance(1000);
  EXPECT_GT(Cursor(5), 0u);
  Post(5, 1);
  manager_.ProcessRequests();
  // Nothing was mixed since the request, so a restarted sound stands exactly at 0.
  EXPECT_EQ(Cursor(5), 0u);

  // Priority 3 plays over it; priority 1 is then dropped (and cleared).
  Post(5, 3);
  manager_.ProcessRequests();
  EXPECT_EQ(g_SoundRequestPrev[5], 3);
  Advance(1000);
  const std::uint32_t at = Cursor(5);
  Post(5, 1);
  manager_.ProcessRequests();
  EXPECT_EQ(Cursor(5), at);
  EXPECT_EQ(g_SoundRequest[5], 0);
  EXPECT_EQ(g_SoundRequestPrev[5], 3);

  // Switched off: neither played nor cleared.
  g_SoundEffectsOff = 1;
  Post(5, 3);
  manager_.ProcessRequests();
  // Priority 3 would not play over 3 anyway; the request still pending is what shows that the
  // switch skipped the channel.
  EXPECT_EQ(g_SoundRequest[5], 3);
  EXPECT_EQ(Cursor(5), at);
}

TEST_F(Manager, PriorityMemoryFallsBackWhenTheChannelStopped) {
  LoadEffect(7);
  Post(7, 3);
  manager_.ProcessRequests();
  manager_.Channel(7).Stop();
  Post(7, 1);
  // The remembered priority 3 would block a 1, but it counts only while the channel plays; once
  // stopped it falls back to 1.
  manager_.ProcessRequests();
  EXPECT_EQ(manager_.Channel(7).State(), StreamState::Playing);
  EXPECT_EQ(g_SoundRequestPrev[7], 1);
}

TEST_F(Manager, VoiceRequestsPlayTheClipFromItsBlob) {
  SoundBlob& blob = g_HeroineVoiceBlobs[3];
  blob.bytes.reset(new std::uint8_t[tone_.size()]);
  std::copy(tone_.begin(), tone_.end(), blob.bytes.get());
  blob.size = static_cast<std::int32_t>(tone_.size());
  g_VoiceOff = 1;
  g_SoundRequest[1] = 3;
  // Index 0 belongs to channel 1, as the clip array starts at the first voice channel.
  g_VoiceRequestClip[0] = 3;
  manager_.ProcessRequests();
  EXPECT_FALSE(manager_.Channel(1).Loaded());
  EXPECT_EQ(g_SoundRequest[1], 3) << "kept while voices are off";
  g_VoiceOff = 0;
  manager_.ProcessRequests();
  EXPECT_TRUE(manager_.Channel(1).Loaded());
  EXPECT_EQ(manager_.Channel(1).State(), StreamState::Playing);
  EXPECT_STREQ(manager_.Channel(1).Decoder()->name, "CHARACTER_3.ogg");
  EXPECT_EQ(g_SoundRequestPrev[1], 3);
  EXPECT_EQ(g_SoundRequest[1], 0);
  // A clip without a blob (or out of range) leaves the channel silent.
  g_SoundRequest[1] = 3;
  // Idle priority and a stopped channel let the request through; the earlier clip is still loaded,
  // so the final check proves it was unloaded.
  g_SoundRequestPrev[1] = 1;
  manager_.Channel(1).Stop();
  g_VoiceRequestClip[0] = 99;
  manager_.ProcessRequests();
  EXPECT_FALSE(manager_.Channel(1).Loaded());
}

TEST_F(Manager, FadeGoesToSilenceAndTheNextMusicPlaysAtTheSetting) {
  g_files["sound/BGM/TITLE.ogg"] = tone_;
  g_BgmVolume = 20;
  manager_.SetVolume(0, 20);
  manager_.PlayBgm("TITLE.ogg", 1, 0.1);
  ASSERT_TRUE(manager_.Channel(0).Loaded());
  EXPECT_EQ(manager_.Channel(0).State(), StreamState::Playing);
  EXPECT_EQ(manager_.Channel(0).Buffer()->GetVolume(), Attenuate(20));
  EXPECT_EQ(g_BgmFade, 20);
  manager_.FadeBgmStep();
  EXPECT_EQ(g_BgmFade, 21);
  EXPECT_EQ(manager_.Channel(0).Buffer()->GetVolume(), Attenuate(21));
  // From 21, 79 steps reach 100 and the other 21 must not go past it.
  for (int i = 0; i < 100; ++i) manager_.FadeBgmStep();
  EXPECT_EQ(g_BgmFade, 100);
  EXPECT_EQ(manager_.Channel(0).Buffer()->GetVolume(), -10000);
  // The fade changes only the buffer and g_BgmFade; the stored channel volume stays, so the next
  // music can start at the setting.
  EXPECT_EQ(manager_.Volume(0), Attenuate(20));
  manager_.PlayBgm("TITLE.ogg", 1, 0.1);
  EXPECT_EQ(manager_.Channel(0).Buffer()->GetVolume(), Attenuate(20));
  EXPECT_EQ(g_BgmFade, 20);
}

TEST_F(Manager, MusicSwitchedOffLeavesTheChannelAlone) {
  g_files["sound/BGM/MENU.ogg"] = tone_;
  manager_.PlayBgm("MENU.ogg", 1, 0.0);
  Advance(500);
  const std::uint32_t at = Cursor(0);
  g_BgmOff = 1;
  g_reads.clear();
  manager_.PlayBgm("MENU.ogg", 1, 0.0);
  // The switch is checked before any read, and music already playing carries on.
  EXPECT_TRUE(g_reads.empty());
  EXPECT_EQ(Cursor(0), at);
  EXPECT_EQ(manager_.Channel(0).State(), StreamState::Playing);
}

TEST_F(Manager, MissingMusicLeavesTheChannelUnloaded) {
  manager_.PlayBgm("NOWHERE.ogg", 1, 0.0);
  EXPECT_EQ(g_reads, std::vector<std::string>{"sound/BGM/NOWHERE.ogg"});
  EXPECT_FALSE(manager_.Channel(0).Loaded());
  EXPECT_NE(manager_.Channel(0).State(), StreamState::Playing);
}

TEST_F(Manager, StopBgmUnloadsTheMusic) {
  g_files["sound/BGM/MENU.ogg"] = tone_;
  manager_.PlayBgm("MENU.ogg", 1, 0.0);
  // Set by hand so that the return to 1 can be seen.
  g_SoundRequestPrev[0] = 3;
  manager_.StopBgm();
  EXPECT_FALSE(manager_.Channel(0).Loaded());
  // Idle rather than Stopped: the channel was reset, which also drops its buffer.
  EXPECT_EQ(manager_.Channel(0).State(), StreamState::Idle);
  EXPECT_EQ(g_SoundRequestPrev[0], 1);
}

TEST_F(Manager, FreeChannelIsTheFirstOf18And19NotPlaying) {
  LoadEffect(18);
  LoadEffect(19);
  manager_.PlayOnFreeChannel();
  EXPECT_EQ(manager_.Channel(18).State(), StreamState::Playing);
  EXPECT_NE(manager_.Channel(19).State(), StreamState::Playing);
  manager_.PlayOnFreeChannel();
  EXPECT_EQ(manager_.Channel(19).State(), StreamState::Playing);
  // Moves both cursors off 0, so an unwanted restart would show.
  Advance(700);
  const std::uint32_t at18 = Cursor(18);
  const std::uint32_t at19 = Cursor(19);
  manager_.PlayOnFreeChannel();  // both play: nothing
  EXPECT_EQ(Cursor(18), at18);
  EXPECT_EQ(Cursor(19), at19);
}

TEST_F(Manager, VoiceFilesAreReadOnlyForAChannelThatIsFree) {
  g_files["sound/VOICE/siora/siora_55.ogg"] = tone_;
  g_files["sound/VOICE/thorez/thorez_51A.ogg"] = tone_;
  manager_.PlayVoiceFile("siora", 55, 1);
  EXPECT_EQ(g_reads, std::vector<std::string>{"sound/VOICE/siora/siora_55.ogg"});
  EXPECT_EQ(manager_.Channel(1).State(), StreamState::Playing);
  manager_.PlayVoiceFile("siora", 55, 1);
  // The suffixed form takes no channel and uses channel 1, which is still busy here, so neither
  // call reads. Its suffix comes before the number in the arguments but after it in the file name:
  // 51 and "A" give thorez_51A.
  manager_.PlayVoiceFileSuffixed("thorez", "A", 51);
  EXPECT_EQ(g_reads.size(), 1u);
  manager_.Channel(1).Stop();
  manager_.PlayVoiceFileSuffixed("thorez", "A", 51);
  EXPECT_EQ(g_reads.back(), "sound/VOICE/thorez/thorez_51A.ogg");
  EXPECT_EQ(manager_.Channel(1).State(), StreamState::Playing);
  // Frees the channel, leaving the voice switch as the only reason not to read.
  manager_.Channel(1).Stop();
  g_VoiceOff = 1;
  manager_.PlayVoiceFile("siora", 55, 1);
  EXPECT_EQ(g_reads.size(), 2u);
}

TEST_F(Manager, PageSoundIsReadAtEveryTurn) {
  g_files["sound/EFFECT/Page.ogg"] = tone_;
  manager_.PlayPageSound();
  // Unlike voice files, the page sound does not wait for its channel to be free: it is read again
  // while still playing.
  manager_.PlayPageSound();
  EXPECT_EQ(g_reads.size(), 2u);
  EXPECT_EQ(manager_.Channel(kPageChannel).State(), StreamState::Playing);
  g_SoundEffectsOff = 1;
  manager_.PlayPageSound();
  EXPECT_EQ(g_reads.size(), 2u);
}

TEST_F(Manager, StopAllLeavesTheMusicAndThePageChannel) {
  g_files["sound/BGM/MENU.ogg"] = tone_;
  g_files["sound/EFFECT/Page.ogg"] = tone_;
  manager_.PlayBgm("MENU.ogg", 1, 0.0);
  manager_.PlayPageSound();
  // Visits 3, 10, 17, 24, 31 and 38, so both ends of the effect range are covered.
  for (int c = 3; c <= 38; c += 7) {
    LoadEffect(c);
    manager_.PlayChannel(c, 0);
  }
  manager_.StopAll();
  EXPECT_EQ(manager_.Channel(0).State(), StreamState::Playing);
  EXPECT_EQ(manager_.Channel(kPageChannel).State(), StreamState::Playing);
  for (int c = 1; c <= 38; ++c) EXPECT_FALSE(manager_.Channel(c).Loaded()) << c;
}

TEST_F(Manager, WithoutADeviceEverythingIsSilentlySkipped) {
  // The fixture's manager already has a device, so a separate one is needed. Without a device a
  // channel refuses to load, and playing an unloaded channel does nothing.
  SoundManager silent;
  silent.InitWithDevice(nullptr);
  silent.SetFileReader(&ReadTestFile);
  g_files["sound/BGM/MENU.ogg"] = tone_;
  silent.PlayBgm("MENU.ogg", 1, 0.0);
  silent.LoadIntoChannel("x.ogg", 3, tone_.data(), static_cast<std::int32_t>(tone_.size()));
  silent.PlayChannel(3, 0);
  EXPECT_FALSE(silent.Channel(0).Loaded());
  EXPECT_FALSE(silent.Channel(3).Loaded());
}

}  // namespace
