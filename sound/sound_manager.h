// The sound manager: forty stream channels (0 music, 1 heroine voice, 2 boss
// voice, 3..38 effects, 39 page turn), the per-channel request board that
// game code posts to, the volume settings and the music fade.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound_output.h"
#include "sound/shared_pointers.h"
#include "sound/stream_channel.h"

inline constexpr int kSoundChannelCount = 40;
inline constexpr int kBgmChannel = 0;
inline constexpr int kHeroineVoiceChannel = 1;
inline constexpr int kBossVoiceChannel = 2;
inline constexpr int kFirstEffectChannel = 3;
inline constexpr int kLastEffectChannel = 38;
inline constexpr int kPageChannel = 39;

// The request board. A poster of priority P (1..3) on channel c writes only
// when g_SoundRequest[c] <= P (and its category is not switched off):
// g_SoundRequest[c] = P, g_SoundRequestArg[c] = loop flag, and for the voice
// channels g_VoiceRequestClip[c - 1] = clip number.
extern std::int32_t g_SoundRequestPrev[kSoundChannelCount];  // priority playing; 1 when idle
extern std::int32_t g_SoundRequest[kSoundChannelCount];      // pending priority, 0 none
extern std::int32_t g_SoundRequestArg[kSoundChannelCount];   // loop flag of the request
extern std::int32_t g_VoiceRequestClip[2];                   // clip of channel 1 and 2
extern std::int32_t g_BgmFade;                               // music attenuation while fading

// The board as a program starts with it: nothing pending, every channel
// idle, no fade.
void ResetSoundRequestBoard();

// Volume of an attenuation percent (0 full .. 100 silent) in hundredths of a
// decibel: every halving of what remains lowers it by 5 dB. Percents outside
// 0..100 are clamped.
std::int32_t Attenuate(std::int32_t percent);

// Posts a request of `priority` on `channel` unless effects are off or a
// higher request is pending there (loop flag 0).
void PostEffectRequest(int channel, int priority);
// The same on a voice channel (1 heroine, 2 boss) unless voices are off,
// naming the clip to play.
void PostVoiceRequest(int channel, int priority, int clip);

// Whether a request of priority `request` plays over a channel whose playing
// priority is `playing` (the rule of ProcessRequests).
bool RequestPlays(std::int32_t playing, std::int32_t request);

// Reads a whole sound file of a pack folder; false when missing or empty.
using SoundFileReader = bool (*)(const char* folder, const char* name, std::vector<std::uint8_t>* out);

class SoundManager {
 public:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The manager's own device on the default output; silent on failure (the
  // game then runs without sound).
  void Init();
  // The same with a given device (takes over its reference; null is no
  // device).
  void InitWithDevice(plat::SoundDevice* created);

  // Category 0 music, 1 voices, any other effects; percent 0 full .. 100 silent.
  void SetVolume(std::int32_t category, std::int32_t percent);
  void ProcessRequests();
  void PlayChannel(std::int32_t channel, std::int32_t loop);
  void PlayClip(std::int32_t channel, std::int32_t loop, std::int32_t clip);
  void LoadIntoChannel(const char* name, std::int32_t channel, const void* bytes, std::int32_t size);
  void PlayBgm(const char* name, std::int32_t loop, double loopSeconds);
  void StopBgm();
  void StopChannel2();
  void StopAll();
  void PlayPageSound();
  void PlayOnFreeChannel();
  void FadeBgmStep();
  void PlayVoiceFile(const char* speaker, std::int32_t number, std::int32_t channel);
  void PlayVoiceFileSuffixed(const char* speaker, const char* suffix, std::int32_t number);

  // Where music, voice files and the page sound are read from: the engine
  // hands over its pack reader at start-up (ReadSoundFile); tests give
  // their own. Without one (null) nothing is read and the channel stays
  // silent, as for a missing file.
  void SetFileReader(SoundFileReader reader);

  Vesk::StreamChannel& Channel(int c) { return channels[c]; }
  std::int32_t Volume(int c) const { return volume[c]; }

  plat::SoundDevice* primaryDevice = nullptr;  // made by CreatePrimarySoundBuffer
  plat::SoundDevice* createdDevice = nullptr;  // as created by Init, before it is wrapped

 private:
  void ApplyVolume(int c);
  void StopAndReset(int c);
  void ReadIntoChannel(const char* folder, const char* name, int c);
  bool ValidChannel(std::int32_t c) const { return c >= 0 && c < kSoundChannelCount; }

  Vesk::StreamChannel channels[kSoundChannelCount];
  Vesk::Com_ptr<plat::SoundDevice> device;
  std::int32_t volume[kSoundChannelCount] = {};
  SoundFileReader readFile_ = nullptr;
};

extern SoundManager g_SoundManager;

// Opens the primary output device at start-up, before SoundManager::Init.
// On Linux the output format (44,100 Hz, stereo, 16-bit) is set when the
// device opens; a missing device is silent, and the game runs on.
void CreatePrimarySoundBuffer();
