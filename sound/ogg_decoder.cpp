#include "sound/ogg_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sound/vorbis_pcm.h"

namespace Vesk {

namespace {

constexpr std::uint32_t kReadChunk = 4096;

void CopyName(char (&to)[256], const char* from) {
  std::memset(to, 0, sizeof to);
  if (from != nullptr) std::strncpy(to, from, sizeof to - 1);
}

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A page as libogg takes one: whole within the image and its checksum good.
bool WholePageAt(const unsigned char* image, std::size_t size, std::size_t at) {
  constexpr std::size_t kHead = 27;
  if (size - at < kHead) return false;
  const std::size_t headBytes = kHead + image[at + 26];
  if (size - at < headBytes) return false;
  std::size_t bodyBytes = 0;
  for (std::size_t s = kHead; s < headBytes; ++s) bodyBytes += image[at + s];
  if (size - at - headBytes < bodyBytes) return false;
  unsigned char head[kHead + 255];
  std::memcpy(head, image + at, headBytes);
  ogg_page page{head, static_cast<long>(headBytes), const_cast<unsigned char*>(image + at + headBytes),
                static_cast<long>(bodyBytes)};
  ogg_page_checksum_set(&page);
  return std::memcmp(head + 22, image + at + 22, 4) == 0;
}

}  // namespace

// Every capture pattern is looked at, not only the pages met reading from
// the start: a seek can land inside a page and sync to one hidden in it.
// Only a page of another serial number has its checksum worked out.
bool IsOneLogicalStream(const void* image, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(image);
  const std::string_view all(static_cast<const char*>(image), size);
  bool first = true;
  std::uint32_t serial = 0;
  for (std::size_t at = all.find("OggS"); at != std::string_view::npos; at = all.find("OggS", at + 1)) {
    if (size - at < 27) break;
    const std::uint32_t s = Le32(bytes + at + 14);
    if ((!first && s == serial) || !WholePageAt(bytes, size, at)) continue;
    if (!first) return false;
    first = false;
    serial = s;
  }
  return true;
}

// ---- OggDecoder ----

OggDecoder::OggDecoder() { std::memset(&file, 0, sizeof file); }

OggDecoder::OggDecoder(const char* fileName) : OggDecoder() {
  if (fileName != nullptr) Open(fileName);
}

OggDecoder::~OggDecoder() { OggDecoder::Close(); }

void OggDecoder::TakeStreamInfo(const char* fileName) {
  const vorbis_info* info = ov_info(&file, -1);
  channels = info != nullptr ? info->channels : 0;
  samplesPerSecond = info != nullptr ? static_cast<std::int32_t>(info->rate) : 0;
  bitsPerSample = 16;
  CopyName(name, fileName);
  ready = true;
  MarkFresh();
}

void OggDecoder::MarkFresh() {
  atStart = true;
  decodedSinceSeek = false;
  failed = false;
}

bool OggDecoder::Open(const char* fileName) {
  Close();
  if (fileName == nullptr) return false;
  if (ov_fopen(fileName, &file) != 0) {
    std::memset(&file, 0, sizeof file);
    return false;
  }
  TakeStreamInfo(fileName);
  return true;
}

void OggDecoder::Close() {
  if (ready) ov_clear(&file);
  std::memset(&file, 0, sizeof file);
  MarkFresh();
  PCMDecoder::Close();
}

// A stream still at its start needs no seek; one ended by a decode error
// stays ended.
void OggDecoder::Rewind() {
  if (!ready || atStart || failed) return;
  if (ov_time_seek(&file, 0.0) != 0) {
    failed = true;
    return;
  }
  atStart = true;
  decodedSinceSeek = false;
}

sp<PCMDecoder> OggDecoder::Clone() {
  if (!ready) return sp<PCMDecoder>();
  auto* copy = new OggDecoder(name);
  if (!copy->ready) {
    delete copy;
    return sp<PCMDecoder>();
  }
  return sp<PCMDecoder>(copy);
}

// Decodes in chunks of at most 4 KiB. At the end a looping stream seeks to
// the loop point; one that yields nothing right after that seek (a loop
// point at or past the end, an empty stream) or cannot seek ends instead of
// spinning. A hole in the stream is skipped; any other decode error ends the
// stream for good: later reads give silence and the end, and it is never
// sought again. Nothing is ever written outside the buffer.
bool OggDecoder::Read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* ended,
                      double loopSeconds) {
  if (!ready) return false;
  if (buffer == nullptr) {
    if (ended != nullptr) *ended = true;
    if (written != nullptr) *written = 0;
    return false;
  }
  if (ended != nullptr) *ended = false;
  auto* out = static_cast<char*>(buffer);
  std::memset(out, 0, length);

  std::uint32_t sum = 0;
  const auto finish = [&](bool filled) {
    if (!filled && ended != nullptr) *ended = true;
    if (written != nullptr) *written = sum;
    return filled;
  };
  while (sum < length) {
    if (failed) return finish(false);
    const std::uint32_t chunk = std::min(length - sum, kReadChunk);
    int link = 0;
    const long n = ReadPcm16(&file, out + sum, static_cast<int>(chunk), &link);
    if (n == OV_HOLE) continue;
    if (n < 0) {
      failed = true;
      return finish(false);
    }
    if (n == 0) {
      if (!loop || !decodedSinceSeek) return finish(false);
      if (ov_time_seek(&file, loopSeconds) != 0) {
        failed = true;
        return finish(false);
      }
      atStart = false;
      decodedSinceSeek = false;
      continue;
    }
    atStart = false;
    decodedSinceSeek = true;
    sum += static_cast<std::uint32_t>(std::min<long>(n, chunk));
  }
  return finish(true);
}

// ---- OggDecoderInMemory ----

OggDecoderInMemory::OggDecoderInMemory() = default;

OggDecoderInMemory::OggDecoderInMemory(const char* fileName, bool fromMemory, const void* source,
                                       std::int32_t bytes)
    : OggDecoderInMemory() {
  SetMemory(fileName, fromMemory, source, bytes);
}

// The handle goes before the image it reads.
OggDecoderInMemory::~OggDecoderInMemory() { OggDecoder::Close(); }

void OggDecoderInMemory::Close() {
  size = 0;
  position = 0;
  OggDecoder::Close();
}

bool OggDecoderInMemory::OpenImage() {
  const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
  std::memset(&file, 0, sizeof file);
  if (!IsOneLogicalStream(data.get(), static_cast<std::size_t>(size))) return false;
  if (ov_open_callbacks(this, &file, nullptr, 0, callbacks) != 0) {
    std::memset(&file, 0, sizeof file);
    return false;
  }
  return true;
}

bool OggDecoderInMemory::SetMemory(const char* fileName, bool fromMemory, const void* source,
                                   std::int32_t bytes) {
  Close();
  if (fromMemory) {
    if (bytes <= 0 || source == nullptr) return false;
    auto* copy = new char[static_cast<std::size_t>(bytes)];
    std::memcpy(copy, source, static_cast<std::size_t>(bytes));
    data.ResetArray(copy);
    size = bytes;
  } else {
    if (fileName == nullptr) return false;
    std::FILE* f = std::fopen(fileName, "rb");
    if (f == nullptr) return false;
    long length = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length <= 0 || length > INT32_MAX || std::fseek(f, 0, SEEK_SET) != 0) {
      std::fclose(f);
      return false;
    }
    auto* copy = new char[static_cast<std::size_t>(length)];
    data.ResetArray(copy);
    const std::size_t got = std::fread(copy, 1, static_cast<std::size_t>(length), f);
    std::fclose(f);
    if (got != static_cast<std::size_t>(length)) {
      Close();
      return false;
    }
    size = static_cast<std::int32_t>(length);
  }
  position = 0;
  if (!OpenImage()) {
    Close();
    return false;
  }
  TakeStreamInfo(fileName);
  return true;
}

sp<PCMDecoder> OggDecoderInMemory::Clone() {
  if (!ready) return sp<PCMDecoder>();
  auto* copy = new OggDecoderInMemory();
  copy->loop = loop;
  copy->ready = ready;
  std::memcpy(copy->name, name, sizeof name);
  copy->channels = channels;
  copy->samplesPerSecond = samplesPerSecond;
  copy->bitsPerSample = bitsPerSample;
  copy->data = data;
  copy->size = size;
  copy->position = 0;
  if (!copy->OpenImage()) {
    copy->ready = false;  // its handle was never opened
    delete copy;
    return sp<PCMDecoder>();
  }
  return sp<PCMDecoder>(copy);
}

std::size_t OggDecoderInMemory::ReadCallback(void* destination, std::size_t elementSize, std::size_t count,
                                             void* source) {
  auto* self = static_cast<OggDecoderInMemory*>(source);
  if (destination == nullptr || elementSize == 0) return 0;
  const auto left = static_cast<std::size_t>(static_cast<std::uint32_t>(self->size - self->position));
  const std::size_t k = std::min(left / elementSize, count);
  std::memcpy(destination, self->data.get() + self->position, k * elementSize);
  self->position += static_cast<std::int32_t>(k * elementSize);
  return k;
}

int OggDecoderInMemory::SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<OggDecoderInMemory*>(source);
  // Only the low 32 bits count; the sum is taken wide so it cannot wrap.
  const auto low = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(offset)));
  std::int64_t target;
  switch (whence) {
    case SEEK_SET:
      target = low;
      break;
    case SEEK_CUR:
      target = self->position + low;
      break;
    case SEEK_END:
      target = self->size + low;
      break;
    default:
      return -1;
  }
  if (target > self->size) {
    self->position = self->size;
    return -1;
  }
  if (target < 0) {
    self->position = 0;
    return -1;
  }
  self->position = static_cast<std::int32_t>(target);
  return 0;
}

int OggDecoderInMemory::CloseCallback(void*) { return 0; }

long OggDecoderInMemory::TellCallback(void* source) { return static_cast<OggDecoderInMemory*>(source)->position; }

}  // namespace Vesk
