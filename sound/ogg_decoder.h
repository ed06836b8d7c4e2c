// Ogg Vorbis decoders over libvorbisfile: one reading a file on disk, one
// reading an image held in memory (the one the game plays every sound with).
#pragma once

#include <cstddef>
#include <cstdint>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "sound/pcm_decoder.h"

namespace Vesk {

// Whether every Ogg page in the image belongs to one logical stream. The
// game's sounds are single-link streams, and libvorbisfile leaks memory
// opening some damaged chained ones (a second link with a bad header), so the
// in-memory decoder refuses an image holding a page of a second stream.
bool IsOneLogicalStream(const void* image, std::size_t size);

class OggDecoder : public PCMDecoder {
 public:
  OggDecoder();
  // Opens the named file; a null name leaves the decoder closed.
  explicit OggDecoder(const char* fileName);
  ~OggDecoder() override;

  bool Read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* ended,
            double loopSeconds) override;
  void Rewind() override;
  bool Open(const char* fileName) override;
  sp<PCMDecoder> Clone() override;
  void Close() override;

 protected:
  void TakeStreamInfo(const char* fileName);
  // A fresh stream: opened, at its start, nothing decoded yet.
  void MarkFresh();

  OggVorbis_File file;  // zero-filled while closed
  // Seeking makes libvorbis decode from the middle of the data, where damage
  // it does not otherwise meet can crash it. So a stream is sought only once
  // it has decoded cleanly (it is not at its start), and never after a
  // decode error, which ends it.
  bool atStart = true;            // nothing decoded since opening or rewinding
  bool decodedSinceSeek = false;  // something decoded since the last seek
  bool failed = false;            // a decode error has ended the stream
};

class OggDecoderInMemory : public OggDecoder {
 public:
  OggDecoderInMemory();
  OggDecoderInMemory(const char* fileName, bool fromMemory, const void* source, std::int32_t bytes);
  ~OggDecoderInMemory() override;

  sp<PCMDecoder> Clone() override;
  void Close() override;
  // Takes a copy of `bytes` bytes at `source` (fromMemory), or reads the
  // named file whole, and opens the image.
  virtual bool SetMemory(const char* fileName, bool fromMemory, const void* source, std::int32_t bytes);

  // The memory callbacks handed to libvorbisfile; `source` is the decoder.
  static std::size_t ReadCallback(void* destination, std::size_t elementSize, std::size_t count, void* source);
  static int SeekCallback(void* source, ogg_int64_t offset, int whence);
  static int CloseCallback(void* source);
  static long TellCallback(void* source);

  sp<char> data;  // shared with clones, read-only once set
  std::int32_t size = 0;
  std::int32_t position = 0;

 private:
  bool OpenImage();
};

}  // namespace Vesk
