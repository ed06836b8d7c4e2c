#include "sound/stream_channel.h"

#include <system_error>

namespace Vesk {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

bool SameFormat(const WaveFormat& a, const WaveFormat& b) {
  return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec && a.bitsPerSample == b.bitsPerSample;
}

// Half of the ring, on a whole frame so both halves decode whole samples.
std::uint32_t HalfOf(const BufferDescription& d) {
  const std::uint32_t align = d.format.blockAlign != 0 ? d.format.blockAlign : 1;
  return d.bufferBytes / 2 / align * align;
}

}  // namespace

StreamChannel::StreamChannel() { Reset(); }

StreamChannel::~StreamChannel() {
  StopThread();
  std::lock_guard<std::mutex> guard(lock_);
  buffer.Reset();
  device.Reset();
  decoder = sp<PCMDecoder>();
}

bool StreamChannel::GetWaveFormat(WaveFormat* out, const sp<PCMDecoder>& from) {
  if (out == nullptr || !from || !from->ready) return false;
  out->formatTag = 1;
  out->channels = static_cast<std::uint16_t>(from->channels);
  out->samplesPerSec = static_cast<std::uint32_t>(from->samplesPerSecond);
  out->bitsPerSample = static_cast<std::uint16_t>(from->bitsPerSample);
  out->blockAlign = static_cast<std::uint16_t>(out->bitsPerSample * out->channels / 8);
  out->avgBytesPerSec = out->blockAlign * out->samplesPerSec;
  out->cbSize = 0;
  return true;
}

void StreamChannel::SetDevice(Com_ptr<plat::SoundDevice> newDevice) {
  std::lock_guard<std::mutex> guard(lock_);
  device = newDevice;
}

bool StreamChannel::Prepare(sp<PCMDecoder> newDecoder) {
  bool resetAfter = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!device || !newDecoder || !newDecoder->ready) {
      loaded = false;
      return false;
    }
    state = StreamState::Stopped;
    WaveFormat f;
    if (!GetWaveFormat(&f, newDecoder)) return false;
    BufferDescription d;
    d.bufferBytes = f.avgBytesPerSec;
    d.format = f;
    decoder = newDecoder;
    // A ring made for another format would play this sound at the wrong
    // rate or channel count: make a new one then.
    if (buffer && !SameFormat(description.format, f)) buffer.Reset();
    if (!buffer) {
      plat::PcmFormat pcm{f.channels, static_cast<int>(f.samplesPerSec), f.bitsPerSample};
      plat::SoundBuffer* created = device->CreateBuffer(pcm, d.bufferBytes);
      if (created == nullptr) {
        resetAfter = true;
      } else {
        buffer = Com_ptr<plat::SoundBuffer>(created);
      }
    }
    if (!resetAfter) {
      format = f;
      description = d;
      if (!PrefillLocked()) {
        resetAfter = true;
      } else {
        if (!thread.joinable() && !manualStreaming_) {
          try {
            thread = std::thread(&StreamChannel::StreamThread, this);
          } catch (const std::system_error&) {
            // No thread: the channel keeps no handle and is never refilled.
          }
        }
        loaded = true;
        return true;
      }
    }
  }
  if (resetAfter) Reset();
  return false;
}

bool StreamChannel::PrefillLocked() {
  if (!decoder || !buffer) return false;
  decoder->Rewind();
  buffer->SetCurrentPosition(0);
  plat::LockedRegions r;
  if (!buffer->Lock(0, 0, true, &r)) return false;
  decoder->Read(r.first, r.firstBytes, nullptr, nullptr, 0.0);
  buffer->Unlock(r);
  return true;
}

bool StreamChannel::Prefill() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!decoder) return false;
    if (PrefillLocked()) return true;
  }
  Reset();  // the ring could not be locked
  return false;
}

void StreamChannel::StopThread() {
  {
    std::lock_guard<std::mutex> guard(pollLock_);
    stopRequest = true;
  }
  pollWake_.notify_all();
  if (thread.joinable()) thread.join();
  stopRequest = false;
}

void StreamChannel::Reset() {
  StopThread();
  std::lock_guard<std::mutex> guard(lock_);
  description = BufferDescription{};
  format = WaveFormat{};
  buffer.Reset();
  loaded = false;
  state = StreamState::Idle;
}

void StreamChannel::Stop() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!loaded) return;
  state = StreamState::Stopped;
  buffer->Stop();
  tracking = false;
  PrefillLocked();
}

void StreamChannel::Play(bool loopFlag, double loopPoint) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!loaded) return;
  loop = loopFlag;
  loopSeconds = loopPoint;
  state = StreamState::Playing;
  decoder->loop = loopFlag;
  buffer->Play(true);
  WakeThread();
}

void StreamChannel::Restart() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!loaded) return;
  state = StreamState::Stopped;
  tracking = false;
  buffer->SetCurrentPosition(0);  // the ring keeps playing
  PrefillLocked();
}

void StreamChannel::SetVolume(std::int32_t hundredthsDb) {
  std::lock_guard<std::mutex> guard(lock_);
  if (loaded && buffer) buffer->SetVolume(hundredthsDb);
}

StreamChannel::StreamCursor StreamChannel::BeginStream() {
  std::lock_guard<std::mutex> guard(lock_);
  StreamCursor c;
  c.half = HalfOf(description);
  tracking = true;
  return c;
}

// One poll of the stream thread. The half the play cursor has left is
// refilled; a half that already received the end of a non-looping sound
// marks the channel stopped once the cursor has left it again, and the ring
// is stopped on the pass after that.
void StreamChannel::StreamPass(StreamCursor& c) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!buffer || !decoder) return;
  const StreamState s = state;
  if (s == StreamState::Playing) {
    if (!tracking) {
      c = StreamCursor{};
      c.half = HalfOf(description);
      tracking = true;
    }
    const std::uint32_t cursor = buffer->GetCurrentPosition();
    const auto refill = [&](std::uint32_t offset, std::uint32_t bytes, bool* ended) {
      plat::LockedRegions r;
      if (!buffer->Lock(offset, bytes, false, &r)) return false;
      decoder->Read(r.first, r.firstBytes, nullptr, ended, loopSeconds);
      buffer->Unlock(r);
      return true;
    };
    if (!c.secondHalfNext && cursor >= c.half) {
      if (c.end0) {
        if (tracking) state = StreamState::Stopped;
      } else if (refill(0, c.half, &c.end0)) {
        c.secondHalfNext = true;
      }
    }
    if (c.secondHalfNext && cursor < c.half) {
      if (c.end1) {
        if (tracking) state = StreamState::Stopped;
      } else if (refill(c.half, description.bufferBytes - c.half, &c.end1)) {
        c.secondHalfNext = false;
      }
    }
  } else if (s == StreamState::Stopped && (c.end0 || c.end1)) {
    buffer->Stop();
    c.end0 = false;
    c.end1 = false;
    tracking = false;
  }
}

// Sleeps until the next poll. A channel that is not playing and has no end
// to finish has nothing to poll for: its thread sleeps until Play or the
// stop request wakes it, so idle channels cost nothing.
bool StreamChannel::WaitPoll(bool idle) {
  std::unique_lock<std::mutex> wait(pollLock_);
  if (idle) {
    pollWake_.wait(wait, [this] { return stopRequest.load() || state.load() == StreamState::Playing; });
    return !stopRequest.load();
  }
  return !pollWake_.wait_for(wait, kPollInterval, [this] { return stopRequest.load(); });
}

void StreamChannel::WakeThread() {
  { std::lock_guard<std::mutex> guard(pollLock_); }
  pollWake_.notify_all();
}

void StreamChannel::StreamThread(StreamChannel* channel) {
  StreamCursor c = channel->BeginStream();
  if (channel->stopRequest) return;
  do {
    channel->StreamPass(c);
  } while (channel->WaitPoll(channel->state.load() != StreamState::Playing && !c.end0 && !c.end1));
}

}  // namespace Vesk
