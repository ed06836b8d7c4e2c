// Sound output: a device that mixes looping PCM ring buffers into the audio
// device (44,100 Hz, stereo, 16-bit), shaped after the buffer model the game's
// sound code streams through: lock a span of the ring, write it, unlock; the
// play cursor walks the ring as the mixer consumes it.
//
// Objects are reference counted (AddRef/Release); creation returns one
// reference. A buffer keeps its device's mixer alive.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;
inline constexpr int kOutputBits = 16;
inline constexpr int kOutputFramesPerCallback = 1024;  // about 23 ms

// Hundredths of a decibel: 0 is full level, -10000 is silence.
inline constexpr std::int32_t kVolumeMax = 0;
inline constexpr std::int32_t kVolumeMin = -10000;

// Linear gain of a volume in hundredths of a decibel: 10^(v / 2000);
// kVolumeMin and below are silence. Values above 0 are full level.
double VolumeToGain(std::int32_t hundredthsDb);

// 16-bit integer PCM.
struct PcmFormat {
  int channels = 0;          // 1 or 2
  int samplesPerSecond = 0;  // any positive rate; resampled to the output
  int bitsPerSample = 0;     // 16
  int BlockAlign() const { return bitsPerSample * channels / 8; }
  int BytesPerSecond() const { return BlockAlign() * samplesPerSecond; }
};

// Up to two spans of the ring; the second is used when the locked range wraps
// past the ring's end.
struct LockedRegions {
  void* first = nullptr;
  std::uint32_t firstBytes = 0;
  void* second = nullptr;
  std::uint32_t secondBytes = 0;
};

struct MixerCore;

class SoundBuffer {
 public:
  void AddRef();
  void Release();

  // Lock `bytes` bytes at `offset` (whole buffer when `entireBuffer`). The
  // spans hold the ring's current bytes; what is written there reaches the
  // ring at Unlock, so the mixer never sees a half-written span. One lock at
  // a time; false when already locked or the range is invalid.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, bool entireBuffer, LockedRegions* out);
  bool Unlock(const LockedRegions& regions);

  // Plays from the play cursor; a looping buffer wraps, another stops at its
  // end (cursor back to 0).
  bool Play(bool looping);
  bool Stop();
  bool IsPlaying() const;
  // Byte offset of the next frame the mixer will read; set rounds down to a
  // whole frame. Out-of-range positions are refused.
  bool SetCurrentPosition(std::uint32_t bytes);
  std::uint32_t GetCurrentPosition() const;

  // -10000..0; values outside are refused (false) and change nothing.
  bool SetVolume(std::int32_t hundredthsDb);
  std::int32_t GetVolume() const;

  std::uint32_t Bytes() const { return bytes_; }
  const PcmFormat& Format() const { return format_; }

 private:
  friend class SoundDevice;
  friend struct MixerCore;
  SoundBuffer(std::shared_ptr<MixerCore> core, const PcmFormat& format, std::uint32_t bytes);
  ~SoundBuffer();

  std::shared_ptr<MixerCore> core_;
  PcmFormat format_;
  std::uint32_t bytes_;
  int refs_ = 1;  // under the core's lock
  // Ring, lock scratch and play state: guarded by the core's lock.
  std::unique_ptr<std::int16_t[]> ring_;
  std::unique_ptr<std::uint8_t[]> scratch_;
  bool locked_ = false;
  std::uint32_t lockOffset_ = 0;
  std::uint32_t lockBytes_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  std::uint64_t position_ = 0;  // source frames, 32.32 fixed point
  std::int32_t volume_ = 0;
  std::int32_t gainQ16_ = 65536;
};

class SoundDevice {
 public:
  // The default output device. Every device created this way shares one
  // opened audio device. Null when audio cannot be opened.
  static SoundDevice* Create();
  // A device not attached to any audio output: nothing mixes until Mix is
  // called, so the play cursors move only by hand (tests, tools).
  static SoundDevice* CreateManual();

  void AddRef();
  void Release();

  // The output format is fixed; this reports whether a request matches it
  // (44,100 Hz, 2 channels, 16 bits).
  bool SetPrimaryFormat(const PcmFormat& format);

  // A secondary ring buffer of `bytes` bytes of `format` (mono or stereo,
  // 16-bit, any rate). Null for an unsupported format or size 0.
  SoundBuffer* CreateBuffer(const PcmFormat& format, std::uint32_t bytes);

  // Mixes `frames` output frames (interleaved stereo) into `out`, advancing
  // every playing buffer. Only for manual devices; the others mix in the
  // audio callback.
  void Mix(std::int16_t* out, int frames);

 private:
  explicit SoundDevice(std::shared_ptr<MixerCore> core);
  ~SoundDevice();

  std::shared_ptr<MixerCore> core_;
  int refs_ = 1;  // under the core's lock
};

}  // namespace plat
