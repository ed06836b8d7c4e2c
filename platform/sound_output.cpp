/*
 * Mixes 16-bit ring buffers into one stereo output. A writer locks a span and gets a scratch copy
 * of it; unlocking copies the span into the ring. When SDL's callback or a manual Mix asks for
 * frames, the core adds up the playing rings at their gains, moves their cursors and clips the sum
 * to 16 bits. Devices and buffers share ownership of the core, so an audio device it has opened
 * stays open until the last of them is released.
 */
#include "platform/sound_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

// The mixer shared by a device and its buffers. One lock guards the buffer
// list and every buffer's ring and play state: the audio callback holds it
// for one mix, the writers only for a copy in or out of a ring.
struct MixerCore {
  std::mutex lock;
  // Plain pointers, no references held: CreateBuffer adds a buffer, and its last Release takes it
  // out under the lock before deleting it.
  std::vector<SoundBuffer*> buffers;
  std::vector<std::int32_t> accum;
  SDL_AudioDeviceID audioDevice = 0;

  ~MixerCore() {
    if (audioDevice != 0) {
      // Closing comes first, since the callback uses this core and its lock until the device is
      // closed.
      SDL_CloseAudioDevice(audioDevice);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  void MixLocked(std::int16_t* out, int frames);
  static void MixBuffer(SoundBuffer& b, std::int32_t* accum, int frames);
};

namespace {

std::mutex g_defaultCoreLock;
// Weak, so it does not keep the audio device open: once every default device and its buffers are
// released, the next Create opens a new core.
std::weak_ptr<MixerCore> g_defaultCore;

void AudioCallback(void* userdata, Uint8* stream, int len) {
  auto* core = static_cast<MixerCore*>(userdata);
  const int frames = len / static_cast<int>(sizeof(std::int16_t) * kOutputChannels);
  // Holds one chunk; a longer request is mixed in several, with the lock let go between them so
  // that a writer can get in.
  std::int16_t samples[kOutputFramesPerCallback * kOutputChannels];
  int done = 0;
  while (done < frames) {
    const int n = std::min(frames - done, kOutputFramesPerCallback);
    {
      std::lock_guard<std::mutex> guard(core->lock);
      core->MixLocked(samples, n);
    }
    std::memcpy(stream + static_cast<std::size_t>(done) * sizeof(std::int16_t) * kOutputChannels, samples,
                static_cast<std::size_t>(n) * sizeof(std::int16_t) * kOutputChannels);
    done += n;
  }
}

std::shared_ptr<MixerCore> OpenDefaultCore() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto core = std::make_shared<MixerCore>();
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = kOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kOutputFramesPerCallback;
  want.callback = AudioCallback;
  // The callback gets a plain pointer, which holds because the core's destructor closes the device
  // before the core goes away.
  want.userdata = core.get();
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    // Balances the init above; audioDevice is still 0, so the core's destructor will not do it
    // again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  core->audioDevice = id;
  SDL_PauseAudioDevice(id, 0);
  return core;
}

constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

}  // namespace

double VolumeToGain(std::int32_t hundredthsDb) {
  // The bottom is cut to a true zero, where the power law would still give 0.00001.
  if (hundredthsDb <= kVolumeMin) return 0.0;
  if (hundredthsDb >= kVolumeMax) return 1.0;
  return std::pow(10.0, hundredthsDb / 2000.0);
}

// The caller holds the core's lock. With nothing playing, `out` is filled with silence.
void MixerCore::MixLocked(std::int16_t* out, int frames) {
  accum.assign(static_cast<std::size_t>(frames) * kOutputChannels, 0);
  for (SoundBuffer* b : buffers) {
    if (b->playing_) MixBuffer(*b, accum.data(), frames);
  }
  for (std::size_t i = 0; i < accum.size(); ++i) {
    // Clipping waits for the full sum, so loud buffers that cancel out do not distort: 30000 +
    // 30000 - 30000 comes out as 30000.
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(accum[i], -32768, 32767));
  }
}

namespace {

// `frames` whole source frames added sample for sample (gain at most 1.0
// in 16.16, so each product fits in 32 bits); mono goes to both sides.
template <int Channels>
void AddFrames(const std::int16_t* s, std::int32_t gain, std::int32_t* acc, std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) {
    if constexpr (Channels == 1) {
      const std::int32_t v = (static_cast<std::int32_t>(s[i]) * gain) >> 16;
      acc[i * 2] += v;
      acc[i * 2 + 1] += v;
    } else {
      acc[i * 2] += (static_cast<std::int32_t>(s[i * 2]) * gain) >> 16;
      acc[i * 2 + 1] += (static_cast<std::int32_t>(s[i * 2 + 1]) * gain) >> 16;
    }
  }
}

}  // namespace

// Linear interpolation between neighbouring source frames; the step is the
// source rate over the output rate in 32.32 fixed point, so a 44,100 Hz
// buffer is copied sample for sample (in runs up to the ring's end, as
// nothing lies between its frames).
void MixerCore::MixBuffer(SoundBuffer& b, std::int32_t* acc, int frames) {
  const int channels = b.format_.channels;
  // Rounds down, so a tail too short for a whole frame is never played. CreateBuffer requires at
  // least one frame, which keeps ringFixed, the divisor below, from being zero.
  const std::uint64_t ringFrames = b.bytes_ / static_cast<std::uint32_t>(b.format_.BlockAlign());
  const std::uint64_t ringFixed = ringFrames << 32;
  const std::uint64_t step = (static_cast<std::uint64_t>(b.format_.samplesPerSecond) << 32) / kOutputRate;
  const bool wholeSteps = step == (std::uint64_t{1} << 32);
  const std::int16_t* s = b.ring_.get();
  const std::int64_t gain = b.gainQ16_;
  std::uint64_t pos = b.position_;
  for (int i = 0; i < frames;) {
    if (pos >= ringFixed) {
      if (!b.looping_) {
        b.playing_ = false;
        pos = 0;
        break;
      }
      // A remainder, not one subtraction, since a step of up to 8 frames can pass a very short
      // ring more than once: with 3 frames, position 10 becomes 1.
      pos %= ringFixed;
    }
    const std::uint64_t idx = pos >> 32;
    if (wholeSteps && (pos & 0xFFFFFFFFu) == 0) {
      // Never 0, because idx is inside the ring. With 1000 ring frames, the cursor at 900 and 300
      // wanted, a looping buffer gives a run of 100, then one of 200.
      const std::uint64_t run = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames - i), ringFrames - idx);
      if (channels == 1) {
        AddFrames<1>(s + idx, static_cast<std::int32_t>(gain), acc + i * 2, run);
      } else {
        AddFrames<2>(s + idx * 2, static_cast<std::int32_t>(gain), acc + i * 2, run);
      }
      i += static_cast<int>(run);
      pos += run << 32;
      continue;
    }
    // Halfway is 32768: between samples 100 and 200 that gives 100 + (100 * 32768 >> 16) = 150.
    // Two samples can differ by 65535, so the product needs 64 bits.
    const std::int64_t frac = static_cast<std::int64_t>((pos >> 16) & 0xFFFF);
    std::uint64_t next = idx + 1;
    // After the last frame a looping buffer blends towards frame 0; a one-shot has no next frame
    // and holds its last sample.
    if (next >= ringFrames) next = b.looping_ ? 0 : idx;
    std::int64_t left;
    std::int64_t right;
    if (channels == 1) {
      const std::int64_t a = s[idx];
      left = right = a + (((s[next] - a) * frac) >> 16);
    } else {
      const std::int64_t al = s[idx * 2];
      const std::int64_t ar = s[idx * 2 + 1];
      left = al + (((s[next * 2] - al) * frac) >> 16);
      right = ar + (((s[next * 2 + 1] - ar) * frac) >> 16);
    }
    acc[i * 2] += static_cast<std::int32_t>((left * gain) >> 16);
    acc[i * 2 + 1] += static_cast<std::int32_t>((right * gain) >> 16);
    pos += step;
    ++i;
  }
  // Settles a cursor that the last step left at or past the end, so that a one-shot which has just
  // played its last frame stops now, not at the next mix.
  if (b.playing_ && pos >= ringFixed) {
    if (b.looping_) {
      pos %= ringFixed;
    } else {
      b.playing_ = false;
      pos = 0;
    }
  }
  b.position_ = pos;
}

// ---- SoundBuffer ----

SoundBuffer::SoundBuffer(std::shared_ptr<MixerCore> core, const PcmFormat& format, std::uint32_t bytes)
    : core_(std::move(core)),
      format_(format),
      bytes_(bytes),
      ring_(new std::int16_t[(bytes + 1) / 2]()),
      scratch_(new std::uint8_t[bytes]()) {}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::AddRef() {
  std::lock_guard<std::mutex> guard(core_->lock);
  ++refs_;
}

void SoundBuffer::Release() {
  std::shared_ptr<MixerCore> core = core_;
  {
    std::lock_guard<std::mutex> guard(core->lock);
    if (--refs_ > 0) return;
    auto& list = core->buffers;
    // Done under the lock, so that no mix can reach the buffer once it is deleted.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delete this;
  // `core` goes last, outside the lock: it may close the audio device.
}

bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, bool entireBuffer, LockedRegions* out) {
  if (out == nullptr) return false;
  if (entireBuffer) bytes = bytes_;
  if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return false;
  std::lock_guard<std::mutex> guard(core_->lock);
  if (locked_) return false;
  const auto* ring = reinterpret_cast<const std::uint8_t*>(ring_.get());
  // 400 bytes at offset 800 of 1000 split into 200 at the end and 200 from the start.
  const std::uint32_t firstBytes = std::min(bytes, bytes_ - offset);
  const std::uint32_t secondBytes = bytes - firstBytes;
  // The scratch has the ring's layout, and this copy matters: bytes the caller leaves alone go
  // back unchanged at Unlock.
  std::memcpy(scratch_.get() + offset, ring + offset, firstBytes);
  std::memcpy(scratch_.get(), ring, secondBytes);
  locked_ = true;
  lockOffset_ = offset;
  lockBytes_ = bytes;
  out->first = scratch_.get() + offset;
  out->firstBytes = firstBytes;
  out->second = secondBytes != 0 ? scratch_.get() : nullptr;
  out->secondBytes = secondBytes;
  return true;
}

bool SoundBuffer::Unlock(const LockedRegions& regions) {
  std::lock_guard<std::mutex> guard(core_->lock);
  if (!locked_) return false;
  if (regions.first != scratch_.get() + lockOffset_) return false;
  const std::uint32_t firstLocked = std::min(lockBytes_, bytes_ - lockOffset_);
  const std::uint32_t secondLocked = lockBytes_ - firstLocked;
  auto* ring = reinterpret_cast<std::uint8_t*>(ring_.get());
  // A caller may report fewer bytes than it locked, and only those are copied; a larger count is
  // cut to the locked length.
  std::memcpy(ring + lockOffset_, scratch_.get() + lockOffset_, std::min(regions.firstBytes, firstLocked));
  if (regions.second != nullptr) std::memcpy(ring, scratch_.get(), std::min(regions.secondBytes, secondLocked));
  locked_ = false;
  return true;
}

bool SoundBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> guard(core_->lock);
  playing_ = true;
  looping_ = looping;
  return true;
}

bool SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(core_->lock);
  playing_ = false;
  return true;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> guard(core_->lock);
  return playing_;
}

bool SoundBuffer::SetCurrentPosition(std::uint32_t bytes) {
  if (bytes >= bytes_) return false;
  const auto align = static_cast<std::uint32_t>(format_.BlockAlign());
  std::lock_guard<std::mutex> guard(core_->lock);
  // Byte 3999 of a format with 4-byte frames is frame 999; any fraction in the old cursor is
  // dropped.
  position_ = static_cast<std::uint64_t>(bytes / align) << 32;
  return true;
}

std::uint32_t SoundBuffer::GetCurrentPosition() const {
  const auto align = static_cast<std::uint32_t>(format_.BlockAlign());
  std::lock_guard<std::mutex> guard(core_->lock);
  return static_cast<std::uint32_t>(position_ >> 32) * align;
}

bool SoundBuffer::SetVolume(std::int32_t hundredthsDb) {
  if (hundredthsDb < kVolumeMin || hundredthsDb > kVolumeMax) return false;
  // -600 becomes 32846 of 65536.
  const auto gain = static_cast<std::int32_t>(std::lround(VolumeToGain(hundredthsDb) * 65536.0));
  std::lock_guard<std::mutex> guard(core_->lock);
  volume_ = hundredthsDb;
  gainQ16_ = gain;
  return true;
}

std::int32_t SoundBuffer::GetVolume() const {
  std::lock_guard<std::mutex> guard(core_->lock);
  return volume_;
}

// ---- SoundDevice ----

SoundDevice::SoundDevice(std::shared_ptr<MixerCore> core) : core_(std::move(core)) {}
SoundDevice::~SoundDevice() = default;

SoundDevice* SoundDevice::Create() {
  // Held across the look-up and the opening, so two first callers cannot each open an audio
  // device.
  std::lock_guard<std::mutex> guard(g_defaultCoreLock);
  std::shared_ptr<MixerCore> core = g_defaultCore.lock();
  if (!core) {
    core = OpenDefaultCore();
    if (!core) return nullptr;
    g_defaultCore = core;
  }
  return new SoundDevice(std::move(core));
}

SoundDevice* SoundDevice::CreateManual() { return new SoundDevice(std::make_shared<MixerCore>()); }

void SoundDevice::AddRef() {
  std::lock_guard<std::mutex> guard(core_->lock);
  ++refs_;
}

void SoundDevice::Release() {
  {
    std::lock_guard<std::mutex> guard(core_->lock);
    if (--refs_ > 0) return;
  }
  // The guard must be gone before this: with no other owner left, the device holds the last
  // reference and the mutex goes with the core.
  delete this;
}

bool SoundDevice::SetPrimaryFormat(const PcmFormat& format) {
  return format.channels == kOutputChannels && format.samplesPerSecond == kOutputRate &&
         format.bitsPerSample == kOutputBits;
}

SoundBuffer* SoundDevice::CreateBuffer(const PcmFormat& format, std::uint32_t bytes) {
  if (format.channels < 1 || format.channels > 2 || format.bitsPerSample != 16) return nullptr;
  // Caps the rate at 352,800 Hz, and so the mixer's step at 8 frames.
  if (format.samplesPerSecond <= 0 || format.samplesPerSecond > 8 * kOutputRate) return nullptr;
  if (bytes < static_cast<std::uint32_t>(format.BlockAlign()) || bytes > kMaxBufferBytes) return nullptr;
  auto* buffer = new SoundBuffer(core_, format, bytes);
  std::lock_guard<std::mutex> guard(core_->lock);
  core_->buffers.push_back(buffer);
  return buffer;
}

void SoundDevice::Mix(std::int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::lock_guard<std::mutex> guard(core_->lock);
  core_->MixLocked(out, frames);
}

}  // namespace plat
