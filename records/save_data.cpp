#include "records/save_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"

SaveData g_SaveData;
UnreadableSaves g_UnreadableSaves;
FailedSaves g_FailedSaves;

// Declared with the command input, which reads it; kept in system.bin.
std::int32_t g_ControlType = 0;
std::uint32_t g_HiScore = 0;
std::uint32_t g_HiScoreBillions = 0;
std::int32_t g_ContinueCount = 0;
int g_HighestStage = 0;
int g_ThorezGameCount = 0;
int g_EndingSeen = 0;

std::array<std::int8_t, kLayoutSize> g_NearLayout{};
std::array<std::int8_t, kLayoutSize> g_MiddleLayout{};
std::array<std::int8_t, kLayoutSize> g_FarLayout{};

namespace {

constexpr int kParamTableOffset = 72;

// The built-in heroine parameters, parameter k by heroine 1..3.
struct DefaultParam {
  float siora, lapis, thorez;
};
constexpr DefaultParam kDefaultParams[HeroineParamTable::kParams] = {
    {50.0f, 40.0f, 45.0f},     {10.0f, 30.0f, 15.0f},     {20.0f, 20.0f, 20.0f},
    {3, 3, 3},                 {2, 3, 2},                 {120.0f, 10.0f, 900.0f},
    {15.0f, 400.0f, 400.0f},   {1.0f, 0.8f, 4.0f},        {3.0f, 2.0f, 2.5f},
    {500.0f, 350.0f, 400.0f},  {4, 1, 1},                 {130.0f, 90.0f, 110.0f},
    {60.0f, 0.0f, 40.0f},      {1000.0f, 1000.0f, 300.0f}, {9999.0f, 200.0f, 300.0f},
    {0.015f, 0.02f, 0.017f},   {7.0f, 5.0f, 6.0f},        {3.5f, 2.5f, 3.0f},
    {2.0f, 1.5f, 1.75f},       {50.0f, 40.0f, 32.0f},     {0.5f, 0.5f, 0.5f},
};

using Bytes = std::vector<unsigned char>;

// Every field: take it at the running offset, advance the offset by its
// size. The file is read whole first, so a read that fails takes nothing;
// a field the file does not hold in full keeps its value.
bool ReadBytes(SaveData& s, const Bytes& file, unsigned char* out, int size) {
  const auto at = static_cast<std::size_t>(s.offset);
  s.offset += size;
  if (at > file.size() || file.size() - at < static_cast<std::size_t>(size)) return false;
  std::memcpy(out, file.data() + at, static_cast<std::size_t>(size));
  return true;
}

// Puts a field into the new file's bytes, which reach the disk together at
// the commit.
void WriteBytes(SaveData& s, const unsigned char* in, int size) {
  const auto at = static_cast<std::size_t>(s.offset);
  s.offset += size;
  s.writer->Put(at, in, static_cast<std::size_t>(size));
}

template <typename T>
void ReadValue(SaveData& s, const Bytes& file, T& target) {
  static_assert(sizeof(T) == 4);
  unsigned char b[4];
  if (ReadBytes(s, file, b, 4)) target = static_cast<T>(plat::LoadLe32(b));
}

template <typename T>
void WriteValue(SaveData& s, T value) {
  static_assert(sizeof(T) == 4);
  unsigned char b[4];
  plat::StoreLe32(static_cast<std::uint32_t>(value), b);
  WriteBytes(s, b, 4);
}

void ReadMap(SaveData& s, const Bytes& file, std::array<std::uint8_t, 16>& map) {
  for (s.index = 0; s.index < 16; ++s.index) {
    unsigned char b;
    if (ReadBytes(s, file, &b, 1)) map[static_cast<std::size_t>(s.index)] = b;
  }
}

void WriteMap(SaveData& s, const std::uint8_t* map) {
  for (s.index = 0; s.index < 16; ++s.index) WriteBytes(s, &map[s.index], 1);
}

// The table is read value by value, so a file cut inside it keeps the
// values it does not hold whole.
void ReadTable(SaveData& s, const Bytes& file, HeroineParamTable& table) {
  for (std::uint32_t& value : table.bits) ReadValue(s, file, value);
}

void WriteTable(SaveData& s, const HeroineParamTable& table) {
  unsigned char bytes[HeroineParamTable::kBytes];
  for (int i = 0; i < HeroineParamTable::kValues; ++i) {
    plat::StoreLe32(table.bits[static_cast<std::size_t>(i)], &bytes[4 * i]);
  }
  WriteBytes(s, bytes, HeroineParamTable::kBytes);
}

// Writes the fields put and puts the new file in place; a write that fails
// leaves the old file.
bool Finish(SaveData& s, plat::SaveFileWriter& file) {
  s.writer = nullptr;
  return file.Commit();
}

bool ParamSixteenIsZero(const HeroineParamTable& table) {
  return table.GetFloat(16, 1) == 0.0f;  // either sign of zero
}

// The byte offset of stage s's slot, or -1 for a stage without a slot.
long StageSlotOffset(int stage) {
  if (stage < 1 || stage > kStageSlotCount) return -1;
  return static_cast<long>(stage - 1) * kStageSlotSize;
}

}  // namespace

float HeroineParamTable::GetFloat(int k, int heroine) const {
  float f;
  std::memcpy(&f, &bits[static_cast<std::size_t>(Slot(k, heroine))], 4);
  return f;
}

void HeroineParamTable::SetFloat(int k, int heroine, float value) {
  std::memcpy(&bits[static_cast<std::size_t>(Slot(k, heroine))], &value, 4);
}

std::int32_t HeroineParamTable::GetInt(int k, int heroine) const {
  return static_cast<std::int32_t>(bits[static_cast<std::size_t>(Slot(k, heroine))]);
}

void HeroineParamTable::SetInt(int k, int heroine, std::int32_t value) {
  bits[static_cast<std::size_t>(Slot(k, heroine))] = static_cast<std::uint32_t>(value);
}

std::int32_t ClampVolume(std::int32_t stored) { return std::clamp(stored, 0, 100); }
std::int32_t ClampControlType(std::int32_t stored) { return std::clamp(stored, 0, 2); }
std::int32_t ClampHighestStage(std::int32_t stored) { return std::clamp(stored, 0, 6); }

SaveData::SaveData() {
  for (int i = 0; i < 16; ++i) {
    editorButtonMapStore[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    buttonMapStore[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }
}

void ResetSaveRecordToInitialValues() {
  const SaveData fresh;
  g_SaveData.editorButtonMapStore = fresh.editorButtonMapStore;
  g_SaveData.buttonMapStore = fresh.buttonMapStore;
  g_SaveData.settings = fresh.settings;
  g_ControlType = 0;
  g_HiScore = 0;
  g_HiScoreBillions = 0;
  g_ContinueCount = 0;
  g_HighestStage = 0;
  g_ThorezGameCount = 0;
  g_EndingSeen = 0;
  // Nothing found unreadable and no failed save told of yet.
  g_UnreadableSaves = {};
  g_FailedSaves = {};
  // A test that ended in the replay list, or in a replay, leaves the next
  // one watching it: a program starts recording.
  ResetReplayToInitialValues();
  // No card pop-up queued or showing: a test's grants are not the next
  // one's title or result screen's.
  InitArcanaCollection();
  // The ranking's first page as the program's start reads it: a table a
  // test left in memory decided whether the next one's score ranked.
  InitRanking();
}

SaveData::~SaveData() {
  if (reader != nullptr) std::fclose(reader);
}

void SaveData::ApplyDefaultHeroineParams() {
  for (int k = 0; k < HeroineParamTable::kParams; ++k) {
    const DefaultParam& d = kDefaultParams[k];
    const float values[3] = {d.siora, d.lapis, d.thorez};
    for (int h = 1; h <= HeroineParamTable::kHeroines; ++h) {
      if (HeroineParamTable::IsInt(k)) {
        heroineParams.SetInt(k, h, static_cast<std::int32_t>(values[h - 1]));
      } else {
        heroineParams.SetFloat(k, h, values[h - 1]);
      }
    }
  }
}

bool SaveData::WriteSystemFile() {
  if (!MayReplaceSaveFile(kSystemFilePath, g_UnreadableSaves.system)) return false;
  EnsureSystemFolder();
  offset = 0;
  plat::SaveFileWriter file(kSystemFilePath);
  if (!file.Made()) return false;
  writer = &file;
  WriteMap(*this, g_EditorButtonMap);
  WriteMap(*this, g_ButtonMap);
  WriteValue(*this, g_ControlType);
  WriteValue(*this, g_BgmVolume);
  WriteValue(*this, g_EffectVolume);
  WriteValue(*this, g_VoiceVolume);
  WriteValue(*this, g_HiScore);
  WriteValue(*this, g_HiScoreBillions);
  WriteValue(*this, g_HighestStage);
  WriteValue(*this, g_ContinueCount);
  WriteValue(*this, g_PlaySeconds);
  WriteValue(*this, g_ThorezGameCount);
  WriteTable(*this, heroineParams);
  WriteValue(*this, g_EndingSeen);
  return Finish(*this, file);
}

void SaveData::LoadSystemFile() {
  offset = 0;
  Bytes file;
  if (!ReadSaveFile(kSystemFilePath, g_UnreadableSaves.system, kSystemFileSize, file)) {
    for (int i = 0; i < 16; ++i) {
      editorButtonMapStore[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
      buttonMapStore[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    // No file is the built-in settings too (full volumes, control type 0, no
    // high score), not those of a file read before.
    settings.fill(0);
    ApplyDefaultHeroineParams();
    return;
  }
  ReadMap(*this, file, editorButtonMapStore);
  ReadMap(*this, file, buttonMapStore);
  ReadValue(*this, file, settings[kControlType]);
  ReadValue(*this, file, settings[kBgmVolume]);
  ReadValue(*this, file, settings[kEffectVolume]);
  ReadValue(*this, file, settings[kVoiceVolume]);
  ReadValue(*this, file, settings[kHiScore]);
  ReadValue(*this, file, settings[kHiScoreBillions]);
  ReadValue(*this, file, g_HighestStage);
  ReadValue(*this, file, g_ContinueCount);
  ReadValue(*this, file, g_PlaySeconds);
  ReadValue(*this, file, g_ThorezGameCount);
  ReadTable(*this, file, heroineParams);
  ReadValue(*this, file, g_EndingSeen);
  if (ParamSixteenIsZero(heroineParams)) ApplyDefaultHeroineParams();
  // The control type picks a row of the action table, the volumes go to the
  // sound manager as 0..100 and the highest stage sizes menus: a damaged
  // file must not reach them out of range.
  settings[kControlType] = ClampControlType(settings[kControlType]);
  settings[kBgmVolume] = ClampVolume(settings[kBgmVolume]);
  settings[kEffectVolume] = ClampVolume(settings[kEffectVolume]);
  settings[kVoiceVolume] = ClampVolume(settings[kVoiceVolume]);
  g_HighestStage = ClampHighestStage(g_HighestStage);
}

bool SaveData::WriteSystemBlock() {
  offset = 0;
  if (!MayReplaceSaveFile(kSystemFilePath, g_UnreadableSaves.system)) return false;
  std::FILE* old = OpenSaveFile(kSystemFilePath, g_UnreadableSaves.system);
  if (old == nullptr) return WriteSystemFile();
  // The rest of the file goes over as it is, to its last byte; a file that
  // ends early goes over as far as it goes. One whose read fails is not
  // known, and is kept.
  Bytes bytes;
  const bool read = plat::ReadUpTo(old, plat::kWholeFile, bytes);
  std::fclose(old);
  if (!read) return false;
  plat::SaveFileWriter file(kSystemFilePath);
  if (!file.Made()) return false;
  writer = &file;
  file.Put(0, bytes.data(), bytes.size());
  offset = kParamTableOffset;
  WriteTable(*this, heroineParams);
  return Finish(*this, file);
}

void SaveData::ReadSystemBlock() {
  offset = 0;
  Bytes file;
  if (!ReadSaveFile(kSystemFilePath, g_UnreadableSaves.system, kSystemFileSize, file)) {
    if (ParamSixteenIsZero(heroineParams)) ApplyDefaultHeroineParams();
    return;
  }
  offset = kParamTableOffset;
  ReadTable(*this, file, heroineParams);
}

void SaveData::LoadStageFile() {
  const long slot = StageSlotOffset(g_Stage);
  if (slot < 0) return;
  // Read-only access is enough and works on a file that cannot be written.
  Bytes file;
  if (!ReadSaveFile(kStageFilePath, g_UnreadableSaves.stage, kStageFileSize, file)) return;
  offset = static_cast<std::int32_t>(slot);
  for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) {
    const auto at = static_cast<std::size_t>(offset);
    offset += kLayoutSize;
    // A file cut inside a table gives the entries it holds.
    if (at < file.size()) std::memcpy(layout->data(), file.data() + at, std::min<std::size_t>(file.size() - at, kLayoutSize));
  }
}

bool SaveData::SaveStageFile() {
  const long slot = StageSlotOffset(g_Stage);
  if (slot < 0) return false;
  offset = 0;
  if (!MayReplaceSaveFile(kStageFilePath, g_UnreadableSaves.stage)) return false;
  // An existing file keeps its other slots and whatever follows them (one
  // that ends early keeps what it has; one whose read fails is kept as it
  // is); a new one has tile 1 everywhere.
  Bytes bytes;
  if (std::FILE* old = OpenSaveFile(kStageFilePath, g_UnreadableSaves.stage)) {
    const bool read = plat::ReadUpTo(old, plat::kWholeFile, bytes);
    std::fclose(old);
    if (!read) return false;
  } else {
    if (g_UnreadableSaves.stage) return false;
    bytes.assign(kStageFileSize, 0x01);
  }
  EnsureSystemFolder();
  plat::SaveFileWriter file(kStageFilePath);
  if (!file.Made()) return false;
  writer = &file;
  file.Put(0, bytes.data(), bytes.size());
  offset = static_cast<std::int32_t>(slot);
  for (const auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) {
    WriteBytes(*this, reinterpret_cast<const unsigned char*>(layout->data()), kLayoutSize);
  }
  return Finish(*this, file);
}

void SaveData::WriteEnvironmentFile(std::int32_t colourDepth, std::int32_t quality,
                                    std::int32_t voiceOff, std::int32_t effectsOff,
                                    std::int32_t bgmOff, std::int32_t windowed,
                                    std::int32_t dialogAtStart, std::int32_t replayCollect,
                                    std::int32_t showFps, std::int32_t damageNumbers,
                                    std::int32_t vsync) {
  ::WriteEnvironmentFile(colourDepth, quality, voiceOff, effectsOff, bgmOff, windowed, dialogAtStart,
                         replayCollect, showFps, damageNumbers, vsync);
}

bool SaveData::ReadEnvironmentFile(std::int32_t* colourDepth, std::int32_t* quality,
                                   std::int32_t* voiceOff, std::int32_t* effectsOff,
                                   std::int32_t* bgmOff, std::int32_t* windowed,
                                   std::int32_t* dialogAtStart, std::int32_t* replayCollect,
                                   std::int32_t* showFps, std::int32_t* damageNumbers,
                                   std::int32_t* vsync) {
  const int read = ::ReadEnvironmentFile(colourDepth, quality, voiceOff, effectsOff, bgmOff, windowed,
                                         dialogAtStart, replayCollect, showFps, damageNumbers, vsync);
  if (read == kEnvironmentFileUnreadable) return false;
  if (read == 0) return true;
  // The depth names texture files and the quality sizes effect counts: only
  // the values the game knows reach them (a hand-edited file, or -1).
  *colourDepth = NormaliseColourDepth(*colourDepth);
  *quality = ClampQuality(*quality);
  return true;
}

namespace {

// The file is left alone for the run; the player hears it once.
void MarkUnreadable(bool& unreadable) {
  unreadable = true;
  if (g_UnreadableSaves.reported) return;
  g_UnreadableSaves.reported = true;
  plat::ShowMessageBox("セーブデータを読み込めませんでした。今回のプレイ内容は保存されません", "error");
}

}  // namespace

std::FILE* OpenSaveFile(const char* path, bool& unreadable) {
  if (unreadable) return nullptr;
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* file = plat::OpenSaveFileForReading(path, &status);
  if (status == plat::SaveFileStatus::Unreadable) MarkUnreadable(unreadable);
  return file;
}

bool ReadSaveFile(const char* path, bool& unreadable, std::size_t limit, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::FILE* file = OpenSaveFile(path, unreadable);
  if (file == nullptr) return false;
  const bool read = plat::ReadUpTo(file, limit, bytes);
  std::fclose(file);
  if (read) return true;
  // A failed read is not the file's end: what came before it is not taken.
  bytes.clear();
  MarkUnreadable(unreadable);
  return false;
}

namespace {

constexpr char kSystemFileNotWritten[] = "セーブデータ(system/system.bin)の書き込みに失敗しました";

}  // namespace

void TellSaveFailed(SaveFile file) {
  struct Told {
    bool& told;
    bool unreadable;
    const char* text;
  };
  const Told t = file == SaveFile::System
                     ? Told{g_FailedSaves.system, g_UnreadableSaves.system, kSystemFileNotWritten}
                 : file == SaveFile::Stage
                     ? Told{g_FailedSaves.stage, g_UnreadableSaves.stage,
                            "ステージデータ(system/stage.bin)の書き込みに失敗しました"}
                     : Told{g_FailedSaves.arcana, g_UnreadableSaves.arcana,
                            "アルカナデータ(system/MinorArcanaData.bin)の書き込みに失敗しました"};
  if (t.told || t.unreadable) return;
  t.told = true;
  plat::ShowMessageBox(t.text, "error");
}

void TellProgressNotSavedAtQuit() {
  plat::ShowMessageBox(g_UnreadableSaves.system
                           ? "セーブデータ(system/system.bin)を読み込めなかったため、今回のプレイ内容は保存されていません"
                           : kSystemFileNotWritten,
                       "error");
}

bool MayReplaceSaveFile(const char* path, bool& unreadable) {
  std::FILE* probe = OpenSaveFile(path, unreadable);
  if (probe != nullptr) std::fclose(probe);
  return !unreadable;
}
