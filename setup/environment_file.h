#pragma once
// ./system/environment.bin: eleven little-endian int32 values, 44 bytes, no
// header. Shared by the game and the settings program.
#include <cstdint>

inline constexpr const char* kEnvironmentFilePath = "./system/environment.bin";
inline constexpr int kEnvironmentValueCount = 11;
inline constexpr int kEnvironmentFileSize = 4 * kEnvironmentValueCount;

// The eleven values in file order.
struct EnvironmentSettings {
  std::int32_t colourDepth = 32;  // 16 or 32
  std::int32_t quality = 0;       // 0..3
  std::int32_t voiceOff = 0;
  std::int32_t effectsOff = 0;
  std::int32_t bgmOff = 0;
  std::int32_t windowed = 1;
  std::int32_t dialogAtStart = 1;
  std::int32_t replayCollect = 0;
  std::int32_t showFps = 0;
  std::int32_t damageNumbers = 0;
  std::int32_t vsync = 0;
};

// Writes the eleven values as a new file (making ./system when missing),
// put in place only once it is whole; if it cannot be written the old file
// stays and it returns false.
bool WriteEnvironmentFile(std::int32_t colourDepth, std::int32_t quality, std::int32_t voiceOff,
                          std::int32_t effectsOff, std::int32_t bgmOff, std::int32_t windowed,
                          std::int32_t dialogAtStart, std::int32_t replayCollect,
                          std::int32_t showFps, std::int32_t damageNumbers, std::int32_t vsync);
bool WriteEnvironmentFile(const EnvironmentSettings& settings);

// ReadEnvironmentFile's answer for a file that is there but cannot be read
// (it cannot be opened, anything but a regular file, or its read fails: a
// disk error): nothing is stored. It is not a first start, as only a file
// that is not there is.
inline constexpr int kEnvironmentFileUnreadable = -1;

// What the player is told of such a file, by the game at its start and, with
// what follows, by the settings dialog.
extern const char kEnvironmentUnreadableText[];

// Reads the values the file holds into the targets in file order; a missing
// or unreadable file changes nothing and a short one only the whole values
// it holds. No range check: the readers that use the values normalise them.
// Returns how many whole values were read (0 for a missing file), or
// kEnvironmentFileUnreadable.
int ReadEnvironmentFile(std::int32_t* colourDepth, std::int32_t* quality, std::int32_t* voiceOff,
                        std::int32_t* effectsOff, std::int32_t* bgmOff, std::int32_t* windowed,
                        std::int32_t* dialogAtStart, std::int32_t* replayCollect,
                        std::int32_t* showFps, std::int32_t* damageNumbers, std::int32_t* vsync);
// The same into a record.
int ReadEnvironmentFile(EnvironmentSettings& settings);

// The colour depth the game uses for a stored value: 16 stays, anything else is 32.
std::int32_t NormaliseColourDepth(std::int32_t stored);
// The quality level clamped to 0..3.
std::int32_t ClampQuality(std::int32_t stored);

// Creates ./system when it is missing, so that a first write does not fail.
void EnsureSystemFolder();
