/*
 * Keeps the program's settings on disk as a headerless row of 32-bit little-endian integers, in
 * which a value is known only by its position. Both write overloads end in WriteValues, and both
 * read overloads hand a list of target pointers to ReadValues, so the struct and the
 * loose-argument forms share one layout. Reading hands back the raw stored numbers;
 * NormaliseColourDepth and ClampQuality are separate steps that bring two of them into range.
 */
#include "setup/environment_file.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/save_file.h"

const char kEnvironmentUnreadableText[] = "設定ファイル(system/environment.bin)を読み込めませんでした";

namespace {

// Value i takes bytes 4*i to 4*i+3, so the third value starts at byte 8. The cast to unsigned
// keeps the bit pattern, so a negative value survives the round trip.
bool WriteValues(const std::int32_t (&values)[kEnvironmentValueCount]) {
  EnsureSystemFolder();
  std::array<unsigned char, kEnvironmentFileSize> bytes{};
  for (int i = 0; i < kEnvironmentValueCount; ++i) {
    plat::StoreLe32(static_cast<std::uint32_t>(values[i]), &bytes[4 * static_cast<std::size_t>(i)]);
  }
  // A short file is never put in place.
  return plat::WriteSaveFile(kEnvironmentFilePath, bytes);
}

// Stores each whole value the file holds; returns how many, or
// kEnvironmentFileUnreadable.
int ReadValues(std::int32_t* const (&targets)[kEnvironmentValueCount]) {
  // Only a regular file: a FIFO in its place must not stop the start.
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* file = plat::OpenSaveFileForReading(kEnvironmentFilePath, &status);
  // A missing file counts as zero values read, not as an error; any other failure to open is
  // reported as unreadable.
  if (file == nullptr) return status == plat::SaveFileStatus::Missing ? 0 : kEnvironmentFileUnreadable;
  // Read whole first: a read that fails (an I/O error) gives nothing, as a
  // file that cannot be opened does, rather than the values before it.
  std::vector<unsigned char> bytes;
  const bool read = plat::ReadUpTo(file, kEnvironmentFileSize, bytes);
  // Closed before the result is checked, so the failure path releases the handle too.
  std::fclose(file);
  if (!read) return kEnvironmentFileUnreadable;
  int count = 0;
  // Stops at the first incomplete value: a 10-byte file passes the checks for 4 and 8 but not 12,
  // so two values are stored and 2 is returned. Later targets stay untouched, so callers must set
  // defaults beforehand.
  for (int i = 0; i < kEnvironmentValueCount && bytes.size() >= 4u * static_cast<std::size_t>(i + 1); ++i) {
    const unsigned char* b = bytes.data() + 4 * i;
    *targets[i] = static_cast<std::int32_t>(plat::LoadLe32(b));
    ++count;
  }
  return count;
}

}  // namespace

bool WriteEnvironmentFile(std::int32_t colourDepth, std::int32_t quality, std::int32_t voiceOff,
                          std::int32_t effectsOff, std::int32_t bgmOff, std::int32_t windowed,
                          std::int32_t dialogAtStart, std::int32_t replayCollect,
                          std::int32_t showFps, std::int32_t damageNumbers, std::int32_t vsync) {
  // This order is the file format. The target lists in both ReadEnvironmentFile overloads must
  // match it, or settings swap places without any error.
  const std::int32_t values[kEnvironmentValueCount] = {
      colourDepth, quality, voiceOff, effectsOff, bgmOff, windowed,
      dialogAtStart, replayCollect, showFps, damageNumbers, vsync};
  return WriteValues(values);
}

bool WriteEnvironmentFile(const EnvironmentSettings& s) {
  return WriteEnvironmentFile(s.colourDepth, s.quality, s.voiceOff, s.effectsOff, s.bgmOff, s.windowed,
                       s.dialogAtStart, s.replayCollect, s.showFps, s.damageNumbers, s.vsync);
}

int ReadEnvironmentFile(std::int32_t* colourDepth, std::int32_t* quality, std::int32_t* voiceOff,
                        std::int32_t* effectsOff, std::int32_t* bgmOff, std::int32_t* windowed,
                        std::int32_t* dialogAtStart, std::int32_t* replayCollect,
                        std::int32_t* showFps, std::int32_t* damageNumbers, std::int32_t* vsync) {
  std::int32_t* const targets[kEnvironmentValueCount] = {
      colourDepth, quality, voiceOff, effectsOff, bgmOff, windowed,
      dialogAtStart, replayCollect, showFps, damageNumbers, vsync};
  return ReadValues(targets);
}

int ReadEnvironmentFile(EnvironmentSettings& s) {
  std::int32_t* const targets[kEnvironmentValueCount] = {
      &s.colourDepth, &s.quality, &s.voiceOff, &s.effectsOff, &s.bgmOff, &s.windowed,
      &s.dialogAtStart, &s.replayCollect, &s.showFps, &s.damageNumbers, &s.vsync};
  return ReadValues(targets);
}

// Anything but 16 becomes 32, including 0 and 24.
std::int32_t NormaliseColourDepth(std::int32_t stored) { return stored == 16 ? 16 : 32; }

// Limits the value to 0..3: -1 gives 0 and 7 gives 3.
std::int32_t ClampQuality(std::int32_t stored) {
  return stored < 0 ? 0 : (stored > 3 ? 3 : stored);
}

// The path is relative to the working directory. A folder that already exists is no error.
void EnsureSystemFolder() {
  std::error_code error;
  std::filesystem::create_directories("./system", error);  // a failure shows at the open
}
