#pragma once
// The files of ./system that outlive a run: system.bin (settings and
// progress, 328 bytes), stage.bin (background layouts, 7 x 768 bytes) and the
// game's side of environment.bin. Plain little-endian records, every field
// read from or put at its offset; a save's fields reach the file together,
// in one write.
#include <array>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "setup/environment_file.h"  // EnsureSystemFolder

namespace plat {
class SaveFileWriter;
}

inline constexpr const char* kSystemFilePath = "./system/system.bin";
inline constexpr const char* kStageFilePath = "./system/stage.bin";
inline constexpr int kSystemFileSize = 328;
inline constexpr int kStageSlotSize = 768;
inline constexpr int kStageSlotCount = 7;
inline constexpr int kStageFileSize = kStageSlotSize * kStageSlotCount;
inline constexpr int kLayoutSize = 256;

// 21 parameters x 3 heroines of 32 bits; parameter k of heroine h (1..3) is
// value 3k + h - 1. Parameters 3, 4 and 10 are int32, the others float.
struct HeroineParamTable {
  static constexpr int kParams = 21;
  static constexpr int kHeroines = 3;
  static constexpr int kValues = kParams * kHeroines;
  static constexpr int kBytes = kValues * 4;

  std::array<std::uint32_t, kValues> bits{};  // the values as stored

  static constexpr bool IsInt(int k) { return k == 3 || k == 4 || k == 10; }
  static constexpr int Slot(int k, int heroine) { return 3 * k + heroine - 1; }
  float GetFloat(int k, int heroine) const;
  void SetFloat(int k, int heroine, float value);
  std::int32_t GetInt(int k, int heroine) const;
  void SetInt(int k, int heroine, std::int32_t value);
};
static_assert(sizeof(HeroineParamTable) == HeroineParamTable::kBytes);

class SaveData {
 public:
  // Indices into `settings`.
  static constexpr int kBgmVolume = 0;
  static constexpr int kEffectVolume = 1;
  static constexpr int kVoiceVolume = 2;
  static constexpr int kControlType = 3;
  static constexpr int kHiScore = 4;
  static constexpr int kHiScoreBillions = 5;

  SaveData();
  ~SaveData();
  SaveData(const SaveData&) = delete;
  SaveData& operator=(const SaveData&) = delete;

  // system.bin as a whole: written from the live globals, read into the
  // stores (maps, settings, table) and the progress globals. The writers
  // here put a new file in place only once it is whole: when it cannot be
  // written the old one stays and they return false (telling the player is
  // the caller's, through TellSaveFailed).
  bool WriteSystemFile();
  void LoadSystemFile();
  void ApplyDefaultHeroineParams();
  // The heroine parameter table alone (bytes 72..323).
  bool WriteSystemBlock();
  void ReadSystemBlock();
  // The current stage's three layouts (g_Stage; g_NearLayout, g_MiddleLayout,
  // g_FarLayout).
  void LoadStageFile();
  bool SaveStageFile();
  // environment.bin, the game's copy: same bytes as the settings program's.
  // The colour depth read is normalised (16 or 32) and the quality clamped.
  // The read is false when the file is there but cannot be read (nothing
  // is stored then); a missing file is not such a failure.
  void WriteEnvironmentFile(std::int32_t colourDepth, std::int32_t quality, std::int32_t voiceOff,
                            std::int32_t effectsOff, std::int32_t bgmOff, std::int32_t windowed,
                            std::int32_t dialogAtStart, std::int32_t replayCollect,
                            std::int32_t showFps, std::int32_t damageNumbers, std::int32_t vsync);
  bool ReadEnvironmentFile(std::int32_t* colourDepth, std::int32_t* quality, std::int32_t* voiceOff,
                           std::int32_t* effectsOff, std::int32_t* bgmOff, std::int32_t* windowed,
                           std::int32_t* dialogAtStart, std::int32_t* replayCollect,
                           std::int32_t* showFps, std::int32_t* damageNumbers, std::int32_t* vsync);

  // One table of ranking.bin (heroine index 0..2, special 0/1, difficulty
  // index 0..3; 15 entries): g_RankingTable written in its place (a page is
  // read by LoadRankingPage, records/ranking.h). A missing file is made
  // (creating ./system when missing) with every other table at its
  // defaults; a file that cannot be made or written, or a page on show that
  // could not be read, is reported and nothing is written
  // (records/ranking.cpp).
  void SaveRanking(int heroineIndex, int type, int difficultyIndex);

  std::FILE* reader = nullptr;
  // The save under way gathers its fields here; null between saves.
  plat::SaveFileWriter* writer = nullptr;
  std::int32_t offset = 0;
  std::int32_t index = 0;
  std::array<std::uint8_t, 16> editorButtonMapStore{};  // first joystick map as read
  std::array<std::uint8_t, 16> buttonMapStore{};        // second joystick map as read
  // music, effect, voice volume, control type, high score, high score
  // billions as read (volumes clamped to 0..100, control type to 0..2).
  std::array<std::int32_t, 6> settings{};
  HeroineParamTable heroineParams{};
};

extern SaveData g_SaveData;

// Save files found to exist but not be readable (no permission, a folder,
// a FIFO or a device in their place). Such a file is left alone for the
// rest of the run: the game goes on with defaults and writes nothing over
// it. The player is told once per run.
struct UnreadableSaves {
  bool system = false;  // system.bin
  bool stage = false;   // stage.bin
  bool arcana = false;  // MinorArcanaData.bin
  bool reported = false;
};
extern UnreadableSaves g_UnreadableSaves;

// Opens a save file for reading: null when it is missing, or when it cannot
// be read, which sets `unreadable` and tells the player (once per run).
std::FILE* OpenSaveFile(const char* path, bool& unreadable);
// Up to `limit` bytes of a save file from its start. False, with no bytes,
// when it is missing or cannot be opened or read: a read that fails (an I/O
// error) counts as a file that cannot be read, not as its end.
bool ReadSaveFile(const char* path, bool& unreadable, std::size_t limit, std::vector<unsigned char>& bytes);
// Whether a new version may be written over `path`: not when the file was
// found unreadable in this run or cannot be read now.
bool MayReplaceSaveFile(const char* path, bool& unreadable);

// The saves that tell the player when they cannot be written.
enum class SaveFile { System, Stage, Arcana };

// The files whose failed write the player has been told of in this run.
struct FailedSaves {
  bool system = false;
  bool stage = false;
  bool arcana = false;
};
extern FailedSaves g_FailedSaves;

// Tells the player that a save could not be written, once per file in a
// run: a save tried again and again (the cards are written at every title)
// does not bring a box each time. A file found unreadable is not told of
// again: the player already heard that nothing will be saved.
void TellSaveFailed(SaveFile file);

// Tells the player, as the game ends, that the progress of the run was not
// saved: system.bin could not be written then, or was kept unread. Said at
// every such end, whatever was said earlier in the run: the player is about
// to lose what the run made.
void TellProgressNotSavedAtQuit();

// Progress kept in system.bin. The high score is split at 1,000,000,000.
extern std::uint32_t g_HiScore;
extern std::uint32_t g_HiScoreBillions;
extern std::int32_t g_ContinueCount;  // continues taken over all games
extern int g_HighestStage;     // 0..6 once read
extern int g_ThorezGameCount;  // games started with the third heroine
extern int g_EndingSeen;       // the staff roll has run to its end

// The three background layouts of the current stage: 1-based tile numbers.
extern std::array<std::int8_t, kLayoutSize> g_NearLayout;
extern std::array<std::int8_t, kLayoutSize> g_MiddleLayout;
extern std::array<std::int8_t, kLayoutSize> g_FarLayout;

// Ranges the game relies on for values read from system.bin.
std::int32_t ClampVolume(std::int32_t stored);        // 0..100
std::int32_t ClampControlType(std::int32_t stored);   // 0..2
std::int32_t ClampHighestStage(std::int32_t stored);  // 0..6
