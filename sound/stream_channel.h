// A stream channel plays one decoded sound through a one-second looping ring
// buffer; a thread of the channel's own wakes every 100 ms and refills the
// half of the ring that has just been played.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/sound_output.h"
#include "sound/pcm_decoder.h"
#include "sound/shared_pointers.h"

namespace Vesk {

enum class StreamState : std::int32_t { Idle = 0, Playing = 1, Stopped = 3 };

// PCM format of a channel's ring, filled from its decoder.
struct WaveFormat {
  std::uint16_t formatTag = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

// What the ring was created with; its byte count is one second of sound.
struct BufferDescription {
  std::uint32_t bufferBytes = 0;
  WaveFormat format;
};

class StreamChannel {
 public:
  // Local values of the stream thread: the refill cursor.
  struct StreamCursor {
    std::uint32_t half = 0;        // bytes of the first half
    bool secondHalfNext = false;   // the half to refill next
    bool end0 = false;             // the first half received the end
    bool end1 = false;             // the second half received the end
  };

  StreamChannel();
  ~StreamChannel();
  StreamChannel(const StreamChannel&) = delete;
  StreamChannel& operator=(const StreamChannel&) = delete;

  // False when the decoder is empty or not ready.
  static bool GetWaveFormat(WaveFormat* format, const sp<PCMDecoder>& decoder);

  void SetDevice(Com_ptr<plat::SoundDevice> newDevice);
  // Attaches the decoder, creates the ring when needed, prefills it and
  // starts the stream thread.
  bool Prepare(sp<PCMDecoder> newDecoder);
  // Rewinds the decoder and fills the whole ring from the start.
  bool Prefill();
  void StopThread();
  void Reset();
  void Stop();
  void Play(bool loopFlag, double loopPoint);
  // Starts a loaded channel over from the top while its ring keeps playing.
  void Restart();
  // Volume of the ring in hundredths of a decibel, when loaded.
  void SetVolume(std::int32_t hundredthsDb);

  bool Loaded() const { return loaded.load(); }
  StreamState State() const { return state.load(); }

  // The stream thread: one refill pass, and the cursor it starts with.
  // Public so tests can run the passes by hand on a channel whose thread is
  // not started (SetManualStreaming).
  StreamCursor BeginStream();
  void StreamPass(StreamCursor& cursor);
  // When set, Prepare starts no thread.
  void SetManualStreaming(bool manual) { manualStreaming_ = manual; }

  // For inspection (tests): the ring, or null.
  plat::SoundBuffer* Buffer() const { return buffer.get(); }
  const BufferDescription& Description() const { return description; }
  const sp<PCMDecoder>& Decoder() const { return decoder; }

 private:
  static void StreamThread(StreamChannel* channel);
  bool PrefillLocked();
  bool WaitPoll(bool idle);
  void WakeThread();

  // Guards the decoder, the ring and what describes them: the refill pass,
  // the prefill, stop, play and prepare never overlap.
  mutable std::mutex lock_;
  sp<PCMDecoder> decoder;
  WaveFormat format;
  BufferDescription description;
  Com_ptr<plat::SoundDevice> device;
  Com_ptr<plat::SoundBuffer> buffer;
  std::atomic<bool> loaded{false};
  std::thread thread;
  std::atomic<bool> stopRequest{false};
  bool loop = true;
  std::atomic<StreamState> state{StreamState::Idle};
  std::atomic<bool> tracking{false};
  double loopSeconds = 0.0;
  bool manualStreaming_ = false;
  std::mutex pollLock_;
  std::condition_variable pollWake_;
};

}  // namespace Vesk
