/*
 * Plays music, voices and effects over a fixed set of channels. Callers post prioritised requests
 * to the global board, and ProcessRequests decides for each voice and effect channel whether the
 * request starts, then clears it. Other calls bypass the board and load or play a channel at once.
 * Volume percents say how much to silence: 0 is full volume, 100 is mute. Init comes before
 * loading, since LoadIntoChannel hands the device to the channel.
 */
#include "sound/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sound/ogg_decoder.h"
#include "sound/sound_blobs.h"
#include "sound/sound_settings.h"

// Priority of the request each channel last started; 1 stands for idle.
std::int32_t g_SoundRequestPrev[kSoundChannelCount];
std::int32_t g_SoundRequest[kSoundChannelCount];
std::int32_t g_SoundRequestArg[kSoundChannelCount];
// Indexed by channel - 1, as only channels 1 and 2 carry voice clips.
std::int32_t g_VoiceRequestClip[2];
std::int32_t g_BgmFade;

SoundManager g_SoundManager;

namespace {

std::int32_t ClampPercent(std::int32_t p) { return std::clamp<std::int32_t>(p, 0, 100); }

}  // namespace

// -500 x log2(100 / (100 - p)), each step in single precision as the game
// always computed it, truncated toward zero.
std::int32_t Attenuate(std::int32_t percent) {
  const std::int32_t p = ClampPercent(percent);
  // Catches 100, which would divide by zero below. Otherwise 0 gives 0, 50 gives log2(2) = 1 and
  // so -500, and 75 gives about -1000.
  if (p > 99.99) return plat::kVolumeMin;
  const auto quotient = static_cast<float>(100.0 / (100 - p));
  const auto logQuotient = static_cast<float>(std::log(quotient));
  const auto log2 = static_cast<float>(std::log(2.0));
  return static_cast<std::int32_t>(-500.0 * (logQuotient / log2));
}

// The strongest request waits until ProcessRequests runs, and on a tie the later call wins: with 3
// waiting, 2 is refused while 3 or 4 replaces it.
void PostEffectRequest(int channel, int priority) {
  if (g_SoundEffectsOff != 0 || g_SoundRequest[channel] > priority) return;
  g_SoundRequest[channel] = priority;
  g_SoundRequestArg[channel] = 0;
}

// A refused request also leaves the waiting clip alone, so priority and clip stay a pair. The
// channel must be 1 or 2.
void PostVoiceRequest(int channel, int priority, int clip) {
  if (g_VoiceOff != 0 || g_SoundRequest[channel] > priority) return;
  g_SoundRequest[channel] = priority;
  g_SoundRequestArg[channel] = 0;
  g_VoiceRequestClip[channel - 1] = clip;
}

// From 2 up, a request must beat what is playing, so an equal one does not restart the sound,
// while a 1 may restart another 1. Against an idle channel (1), any request from 1 up plays and 0,
// meaning none, does not.
bool RequestPlays(std::int32_t playing, std::int32_t request) {
  return (request >= 2 && playing < request) || (request < 2 && playing <= request);
}

void ResetSoundRequestBoard() {
  for (int c = 0; c < kSoundChannelCount; ++c) {
    // Idle must be 1: with 0 here an empty request would pass RequestPlays, as 0 <= 0.
    g_SoundRequestPrev[c] = 1;
    g_SoundRequest[c] = 0;
    g_SoundRequestArg[c] = 0;
  }
  g_VoiceRequestClip[0] = g_VoiceRequestClip[1] = 0;
  g_BgmFade = 0;
}

SoundManager::SoundManager() { ResetSoundRequestBoard(); }

SoundManager::~SoundManager() {
  device.Reset();
  if (primaryDevice != nullptr) primaryDevice->Release();
  primaryDevice = nullptr;
}

void SoundManager::Init() { InitWithDevice(plat::SoundDevice::Create()); }

void SoundManager::InitWithDevice(plat::SoundDevice* created) {
  createdDevice = created;
  // Takes over the creation reference without an AddRef, so the caller must not release `created`
  // itself.
  device = Vesk::Com_ptr<plat::SoundDevice>(created);
}

void SoundManager::ApplyVolume(int c) { channels[c].SetVolume(volume[c]); }

void SoundManager::SetVolume(std::int32_t category, std::int32_t percent) {
  const std::int32_t v = Attenuate(percent);
  if (category == 0) {
    // Keeps the fade in step, so the next FadeBgmStep goes on from this level.
    g_BgmFade = ClampPercent(percent);
    volume[0] = v;
    ApplyVolume(0);
  } else if (category == 1) {
    volume[1] = volume[2] = v;
    ApplyVolume(1);
    ApplyVolume(2);
  } else {
    for (int c = kFirstEffectChannel; c < kSoundChannelCount; ++c) {
      volume[c] = v;
      ApplyVolume(c);
    }
  }
}

void SoundManager::ProcessRequests() {
  if (g_VoiceOff == 0) {
    for (int c = kHeroineVoiceChannel; c <= kBossVoiceChannel; ++c) {
      // A finished sound no longer defends its priority. After a 5 has ended, a request of 3 can
      // play again.
      if (channels[c].State() != Vesk::StreamState::Playing) g_SoundRequestPrev[c] = 1;
      const std::int32_t r = g_SoundRequest[c];
      if (RequestPlays(g_SoundRequestPrev[c], r)) {
        PlayClip(c, g_SoundRequestArg[c], g_VoiceRequestClip[c - 1]);
        g_SoundRequestPrev[c] = r;
      }
      // Cleared whether it played or not: a losing request is dropped, not queued.
      g_SoundRequest[c] = 0;
    }
  }
  if (g_SoundEffectsOff == 0) {
    for (int c = kFirstEffectChannel; c <= kLastEffectChannel; ++c) {
      if (channels[c].State() != Vesk::StreamState::Playing) g_SoundRequestPrev[c] = 1;
      const std::int32_t r = g_SoundRequest[c];
      if (RequestPlays(g_SoundRequestPrev[c], r)) {
        PlayChannel(c, g_SoundRequestArg[c]);
        g_SoundRequestPrev[c] = r;
      }
      g_SoundRequest[c] = 0;
    }
  }
}

// Plays what was loaded into the channel earlier, from its start; unlike PlayClip, it loads
// nothing.
void SoundManager::PlayChannel(std::int32_t c, std::int32_t loop) {
  if (g_SoundEffectsOff != 0 || !ValidChannel(c)) return;
  channels[c].Restart();
  channels[c].Play(loop != 0, 0.0);
  ApplyVolume(c);
}

void SoundManager::PlayClip(std::int32_t c, std::int32_t loop, std::int32_t clip) {
  if (g_VoiceOff != 0) return;
  if (c != kHeroineVoiceChannel && c != kBossVoiceChannel) return;
  channels[c].Stop();
  char name[64];
  const SoundBlob* blob = nullptr;
  if (c == kHeroineVoiceChannel) {
    std::snprintf(name, sizeof name, "CHARACTER_%d.ogg", clip);
    if (clip >= 0 && clip < kHeroineVoiceCount) blob = &g_HeroineVoiceBlobs[clip];
  } else {
    std::snprintf(name, sizeof name, "BOSS_%d.ogg", clip);
    if (clip >= 0 && clip < kBossVoiceCount) blob = &g_BossVoiceBlobs[clip];
  }
  // A clip number outside its table leaves null bytes and size 0, and the load goes ahead with
  // those.
  const std::uint8_t* bytes = blob != nullptr ? blob->bytes.get() : nullptr;
  const std::int32_t size = blob != nullptr ? blob->size : 0;
  LoadIntoChannel(name, c, bytes, size);
  channels[c].Play(loop != 0, 0.0);
  ApplyVolume(c);
}

void SoundManager::LoadIntoChannel(const char* name, std::int32_t c, const void* bytes, std::int32_t size) {
  if (!ValidChannel(c)) return;
  // The decoder copies the bytes; the caller keeps its own array.
  Vesk::sp<Vesk::OggDecoderInMemory> first(new Vesk::OggDecoderInMemory(name, true, bytes, size));
  channels[c].SetDevice(device);
  // The channel gets an independent clone, so `first` can go when this function returns. If
  // `first` is not ready, the clone is empty.
  channels[c].Prepare(first->Clone());
  channels[c].Stop();
}

void SoundManager::ReadIntoChannel(const char* folder, const char* name, int c) {
  std::vector<std::uint8_t> bytes;
  // Clearing drops anything a failed reader left behind, so the load sees size 0 and not part of a
  // file. Having no reader set counts as a failed read.
  if (readFile_ == nullptr || !readFile_(folder, name, &bytes)) bytes.clear();
  LoadIntoChannel(name, c, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void SoundManager::SetFileReader(SoundFileReader reader) { readFile_ = reader; }

void SoundManager::PlayBgm(const char* name, std::int32_t loop, double loopSeconds) {
  if (g_BgmOff != 0) return;
  channels[kBgmChannel].Stop();
  ReadIntoChannel("sound/BGM", name, kBgmChannel);
  channels[kBgmChannel].Play(loop != 0, loopSeconds);
  // Also undoes an earlier fade, which changed the channel's volume but not volume[0].
  ApplyVolume(kBgmChannel);
  g_BgmFade = ClampPercent(g_BgmVolume);
}

// Each call silences the music by one more percent: from 30 it takes 70 calls to reach 100, where
// Attenuate returns kVolumeMin. Further calls stay there.
void SoundManager::FadeBgmStep() {
  g_BgmFade = std::min(g_BgmFade + 1, 100);
  channels[kBgmChannel].SetVolume(Attenuate(g_BgmFade));
}

void SoundManager::StopAndReset(int c) {
  if (channels[c].State() == Vesk::StreamState::Playing) {
    channels[c].Stop();
    // The sound's priority and any waiting request go with it, so the next ProcessRequests does
    // not start the channel again.
    g_SoundRequestPrev[c] = 1;
    g_SoundRequest[c] = 0;
  }
  channels[c].Reset();
}

void SoundManager::StopBgm() { StopAndReset(kBgmChannel); }

void SoundManager::StopChannel2() { StopAndReset(kBossVoiceChannel); }

void SoundManager::StopAll() {
  for (int c = kHeroineVoiceChannel; c <= kLastEffectChannel; ++c) StopAndReset(c);
}

void SoundManager::PlayPageSound() {
  if (g_SoundEffectsOff != 0) return;
  channels[kPageChannel].Stop();
  ReadIntoChannel("sound/EFFECT", "Page.ogg", kPageChannel);
  channels[kPageChannel].Play(false, 0.0);
  ApplyVolume(kPageChannel);
}

// Tries 18, then 19, and plays what is already loaded there. When both are busy the sound is
// skipped.
void SoundManager::PlayOnFreeChannel() {
  for (int c : {18, 19}) {
    if (channels[c].State() == Vesk::StreamState::Playing) continue;
    channels[c].Stop();
    channels[c].Play(false, 0.0);
    ApplyVolume(c);
    return;
  }
}

void SoundManager::PlayVoiceFile(const char* speaker, std::int32_t number, std::int32_t c) {
  if (g_VoiceOff != 0 || !ValidChannel(c) || speaker == nullptr) return;
  // A voice in progress is not cut off; the new one is dropped. This path leaves
  // g_SoundRequestPrev alone, so the board does not learn of a priority for it.
  if (channels[c].State() == Vesk::StreamState::Playing) return;
  char folder[64];
  char file[64];
  std::snprintf(folder, sizeof folder, "sound/VOICE/%s", speaker);
  std::snprintf(file, sizeof file, "%s_%d.ogg", speaker, number);
  ReadIntoChannel(folder, file, c);
  channels[c].Play(false, 0.0);
  ApplyVolume(c);
}

void SoundManager::PlayVoiceFileSuffixed(const char* speaker, const char* suffix, std::int32_t number) {
  const int c = kHeroineVoiceChannel;
  if (g_VoiceOff != 0 || speaker == nullptr) return;
  if (channels[c].State() == Vesk::StreamState::Playing) return;
  char folder[64];
  char file[64];
  std::snprintf(folder, sizeof folder, "sound/VOICE/%s", speaker);
  // Speaker "A", number 3 and suffix "b" give A_3b.ogg; a null suffix gives A_3.ogg.
  std::snprintf(file, sizeof file, "%s_%d%s.ogg", speaker, number, suffix != nullptr ? suffix : "");
  ReadIntoChannel(folder, file, c);
  channels[c].Play(false, 0.0);
  ApplyVolume(c);
}

void CreatePrimarySoundBuffer() {
  plat::SoundDevice* primary = plat::SoundDevice::Create();
  if (primary == nullptr) return;  // no device: silent, the game goes on
  // The manager now owns this reference, and its destructor releases it.
  g_SoundManager.primaryDevice = primary;
  primary->SetPrimaryFormat(plat::PcmFormat{plat::kOutputChannels, plat::kOutputRate, plat::kOutputBits});
}
