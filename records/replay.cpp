#include "records/replay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"
#include "records/local_time.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/wall_clock.h"

Replay g_Replay;
int g_ReplayPlaying = 0;
int g_ReplayCollects = 0;

namespace {

namespace fs = std::filesystem;

void SetName(char (&name)[4], const char* letters) {
  for (int i = 0; i < 3; ++i) name[i] = letters[i];
  name[3] = 0;
}

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// A save name is three capitals; anything else becomes an A, so a name can
// never reach outside the file name it is part of.
void MakeNameSafe(char (&name)[4]) {
  for (int i = 0; i < 3; ++i) {
    if (!IsCapital(name[i])) name[i] = 'A';
  }
  name[3] = 0;
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Put64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
  for (std::size_t i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const std::uint8_t* b) { return plat::LoadLe32(b); }

std::int32_t GetI32(const std::uint8_t* b) { return static_cast<std::int32_t>(Get32(b)); }

std::int64_t GetI64(const std::uint8_t* b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(Get32(b)) |
                                   static_cast<std::uint64_t>(Get32(b + 4)) << 32);
}

ReplayHeader DecodeHeader(const std::uint8_t* b) {
  ReplayHeader h;
  h.difficulty = GetI32(b);
  h.reserved = GetI32(b + 4);
  h.savedAt = GetI64(b + 8);
  for (int i = 0; i < 4; ++i) h.name[i] = static_cast<char>(b[16 + i]);
  h.heroine = GetI32(b + 20);
  h.arsMagnaVariant = GetI32(b + 24);
  h.stage = GetI32(b + 28);
  return h;
}

std::uint8_t Bit(std::int32_t flag, int bit) { return static_cast<std::uint8_t>((flag != 0 ? 1 : 0) << bit); }

bool IsReplayName(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.path().extension() == ".rpy" && entry.is_regular_file(error) && !error;
}

// The names of the replay files in the folder, in name order.
std::vector<std::string> ReplayFileNames() {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(kReplayFolder, error);
  if (error) return names;
  for (const fs::directory_entry& entry : it) {
    if (IsReplayName(entry)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string PathOf(const std::string& fileName) { return (fs::path(kReplayFolder) / fileName).string(); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A name a save gives: three capitals, fourteen digits of local date and
// time, then `suffix` (".rpy" for a replay, ".rpy.tmp" for its temporary
// file).
bool IsSaveName(const std::string& name, std::string_view suffix) {
  if (name.size() != 3 + 14 + suffix.size() || name.compare(17, suffix.size(), suffix) != 0) return false;
  for (std::size_t i = 0; i < 17; ++i) {
    if (!(i < 3 ? IsCapital(name[i]) : IsDigit(name[i]))) return false;
  }
  return true;
}

bool IsLeftoverSaveName(const std::string& name) { return IsSaveName(name, ".rpy.tmp"); }

// The number the `count` digits at `at` spell.
int DigitsAt(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A save killed before its rename leaves its temporary file, which no later
// save would replace (each takes a new name): those go. Only plain files of
// that name; a link is never followed nor removed.
void RemoveLeftoverSaves() {
  std::error_code error;
  fs::directory_iterator it(kReplayFolder, error);
  if (error) return;
  for (const fs::directory_entry& entry : it) {
    if (!IsLeftoverSaveName(entry.path().filename().string())) continue;
    std::error_code statusError;
    const fs::file_status status = entry.symlink_status(statusError);
    if (statusError || !fs::is_regular_file(status)) continue;
    fs::remove(entry.path(), statusError);
  }
}

enum class HeadRead { Read, TooShort, Gone, Failed };

// The file's first bytes up to its frames. A read that fails (a disk
// error), or a file there that cannot be opened, is not a file too short.
HeadRead ReadReplayHead(const std::string& path, std::vector<std::uint8_t>& head) {
  plat::SaveFileStatus status = plat::SaveFileStatus::Missing;
  std::FILE* f = plat::OpenSaveFileForReading(path.c_str(), &status);
  if (f == nullptr) return status == plat::SaveFileStatus::Missing ? HeadRead::Gone : HeadRead::Failed;
  const bool read = plat::ReadUpTo(f, kReplayFramesOffset, head);
  std::fclose(f);
  if (!read) return HeadRead::Failed;
  return head.size() == static_cast<std::size_t>(kReplayFramesOffset) ? HeadRead::Read : HeadRead::TooShort;
}

// The list's entry for a file whose header could not be read: the name and
// time of saving its file name holds (for a name the game did not give,
// no name and the file's last change), nothing else.
ReplayHeader UnreadHeader(const std::string& fileName) {
  ReplayHeader h;
  h.name[0] = h.name[1] = h.name[2] = 0;
  if (IsSaveName(fileName, ".rpy")) {
    for (int i = 0; i < 3; ++i) h.name[i] = fileName[static_cast<std::size_t>(i)];
    std::tm t{};
    t.tm_year = DigitsAt(fileName, 3, 4) - 1900;
    t.tm_mon = DigitsAt(fileName, 7, 2) - 1;
    t.tm_mday = DigitsAt(fileName, 9, 2);
    t.tm_hour = DigitsAt(fileName, 11, 2);
    t.tm_min = DigitsAt(fileName, 13, 2);
    t.tm_sec = DigitsAt(fileName, 15, 2);
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    if (when != static_cast<std::time_t>(-1)) h.savedAt = static_cast<std::int64_t>(when);
    return h;
  }
  std::error_code error;
  const fs::file_time_type changed = fs::last_write_time(PathOf(fileName), error);
  if (!error) {
    h.savedAt = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::file_clock::to_sys(changed).time_since_epoch())
                    .count();
  }
  return h;
}

}  // namespace

Replay::Replay() { SetName(header.name, "AAA"); }

ReplayFrame PackReplayFrame(const ActionFlags& a, const DirectionFlags& d) {
  ReplayFrame f;
  for (int k = 0; k < 6; ++k) f.buttons |= Bit(a.flags[k], k);
  f.buttons |= Bit(a.flags[7], 6);
  f.directions = static_cast<std::uint8_t>(Bit(d.down, 0) | Bit(d.up, 1) | Bit(d.right, 2) | Bit(d.left, 3));
  return f;
}

void UnpackReplayFrame(ReplayFrame f, ActionFlags& a, DirectionFlags& d) {
  for (int k = 0; k < 6; ++k) a.flags[k] = (f.buttons >> k) & 1;
  a.flags[7] = (f.buttons >> 6) & 1;
  d.down = f.directions & 1;
  d.up = (f.directions >> 1) & 1;
  d.right = (f.directions >> 2) & 1;
  d.left = (f.directions >> 3) & 1;
}

void RecordReplayFrame(Replay& replay) {
  if (replay.frames.size() >= kReplayFrameLimit) return;
  replay.frames.push_back(PackReplayFrame(*g_ActionFlags, *g_DirectionFlags));
}

bool PlaybackReplayFrame(Replay& replay) {
  if (replay.frames.empty()) {
    // The recording is over: no key of the player's plays on in its place.
    UnpackReplayFrame(ReplayFrame{}, *g_ActionFlags, *g_DirectionFlags);
    return false;
  }
  UnpackReplayFrame(replay.frames.front(), *g_ActionFlags, *g_DirectionFlags);
  replay.frames.pop_front();
  return true;
}

void RestartReplayRecorder(std::uint32_t seed) {
  g_Replay.seed = static_cast<std::int32_t>(seed);
  RestartReplayRecorder();
}

void RestartReplayRecorder() {
  g_Replay.promptMode = 0;
  g_Replay.letter = 0;
  SetName(g_Replay.header.name, "AAA");
  g_Replay.frames.clear();
  g_Replay.savable = 1;
}

void ResetReplayToInitialValues() {
  g_ReplayPlaying = 0;
  g_Replay.holdsPlayerValues = 0;
  g_Replay.loaded = 0;
  g_Replay.entries.clear();
  g_Replay.files.clear();
  g_Replay.headerCount = 0;
  g_Replay.listFirst = 1;
  g_Replay.listLast = kReplayWindowRows;
  RestartReplayRecorder(0);
}

std::uint32_t ReplayStoredSeed() { return static_cast<std::uint32_t>(g_Replay.seed); }

void RestoreReplaySavedValues() {
  if (g_Replay.holdsPlayerValues == 0) return;
  g_Replay.holdsPlayerValues = 0;
  g_HighestStage = g_Replay.savedHighestStage;
  g_ControlType = g_Replay.savedControlType;
  g_HiScore = g_Replay.savedHiScore;
  g_HiScoreBillions = g_Replay.savedHiScoreBillions;
}

std::vector<std::uint8_t> EncodeReplayFile(const Replay& replay) {
  std::vector<std::uint8_t> b(kReplayFramesOffset + 2 * replay.frames.size(), 0);
  const ReplayHeader& h = replay.header;
  Put32(b, 0, static_cast<std::uint32_t>(h.difficulty));
  Put32(b, 4, 0);  // reserved: nothing from an earlier file leaks into a new one
  Put64(b, 8, static_cast<std::uint64_t>(h.savedAt));
  for (std::size_t i = 0; i < 4; ++i) b[16 + i] = static_cast<std::uint8_t>(h.name[i]);
  Put32(b, 20, static_cast<std::uint32_t>(h.heroine));
  Put32(b, 24, static_cast<std::uint32_t>(h.arsMagnaVariant));
  Put32(b, 28, static_cast<std::uint32_t>(h.stage));
  Put32(b, 32, static_cast<std::uint32_t>(replay.controlType));
  Put32(b, 36, replay.score);
  Put32(b, 40, replay.scoreBillions);
  Put32(b, 44, static_cast<std::uint32_t>(replay.seed));
  std::size_t at = kReplayFramesOffset;
  for (const ReplayFrame& f : replay.frames) {
    b[at++] = f.buttons;
    b[at++] = f.directions;
  }
  return b;
}

bool ReplayHeaderValid(const ReplayHeader& h, std::int32_t controlType) {
  for (int i = 0; i < 3; ++i) {
    if (!IsCapital(h.name[i])) return false;
  }
  return h.name[3] == 0 && h.difficulty >= 1 && h.difficulty <= 4 && h.heroine >= 1 && h.heroine <= 3 &&
         (h.arsMagnaVariant == 0 || h.arsMagnaVariant == 1) && h.stage >= 1 && h.stage <= 7 &&
         controlType >= 0 && controlType <= 2;
}

bool DecodeReplayFile(const std::vector<std::uint8_t>& bytes, Replay& replay) {
  replay.frames.clear();
  if (bytes.size() < static_cast<std::size_t>(kReplayFramesOffset)) return false;
  const std::uint8_t* b = bytes.data();
  const ReplayHeader header = DecodeHeader(b);
  const std::int32_t controlType = GetI32(b + 32);
  if (!ReplayHeaderValid(header, controlType)) return false;
  replay.header = header;
  replay.controlType = controlType;
  replay.score = Get32(b + 36);
  replay.scoreBillions = Get32(b + 40);
  replay.seed = GetI32(b + 44);
  // A last single byte is not a frame.
  for (std::size_t at = kReplayFramesOffset; at + 1 < bytes.size(); at += 2) {
    replay.frames.push_back(ReplayFrame{bytes[at], bytes[at + 1]});
  }
  return true;
}

std::string ReplayFilePath(const char (&name)[4], std::int64_t when) {
  const std::tm t = LocalTimeOf(when);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return (fs::path(kReplayFolder) / (std::string(name, 3) + stamp + ".rpy")).string();
}

bool SaveReplay(Replay& replay) {
  ReplayHeader& h = replay.header;
  h.savedAt = plat::WallClockSeconds();
  MakeNameSafe(h.name);
  h.difficulty = g_Difficulty;
  h.heroine = SelectedHeroine();
  h.arsMagnaVariant = SelectedArsMagnaVariant();
  h.stage = g_Stage;
  h.reserved = 0;
  replay.controlType = g_ControlType;
  ReadRunScore(replay.scoreBillions, replay.score);
  replay.path = ReplayFilePath(h.name, h.savedAt);

  std::error_code ignored;
  fs::create_directories(kReplayFolder, ignored);
  RemoveLeftoverSaves();
  const std::vector<std::uint8_t> bytes = EncodeReplayFile(replay);
  // Written beside its name and renamed into place, as every save is.
  if (!plat::WriteSaveFile(replay.path.c_str(), bytes)) {
    plat::ShowMessageBox("リプレイファイルの保存に失敗しました", "error");
    return false;
  }
  replay.frames.clear();
  return true;
}

void LoadReplay(Replay& replay) {
  replay.frames.clear();
  replay.loaded = 0;
  std::FILE* f = plat::OpenSaveFileForReading(replay.path.c_str(), nullptr);
  if (f == nullptr) return;
  // No more than a game can hold, whatever the file's size. A read that
  // fails part way is not the file's end: the game would play on cut short
  // where the recording goes on, so such a replay is not played at all.
  std::vector<std::uint8_t> bytes;
  const bool read = plat::ReadUpTo(f, kReplayFramesOffset + 2 * kReplayFrameLimit, bytes);
  std::fclose(f);
  if (read && DecodeReplayFile(bytes, replay)) replay.loaded = 1;
}

int AnyReplayExists() { return ReplayFileNames().empty() ? 0 : 1; }

void ResetReplaySelectDisplay(Replay& replay) {
  replay.listFirst = 1;
  replay.listLast = kReplayWindowRows;
  std::fill(std::begin(replay.pulseColour), std::end(replay.pulseColour), 1.0f);
  replay.pulseStep = 1.0f;
}

void ListReplays(Replay& replay) {
  replay.entries.clear();
  replay.files.clear();
  for (const std::string& name : ReplayFileNames()) {
    if (static_cast<int>(replay.entries.size()) >= kReplayListMax) break;
    // Files too short or with fields out of range are not listed. One
    // whose read fails is: choosing it then says it cannot be played.
    std::vector<std::uint8_t> head;
    const HeadRead read = ReadReplayHead(PathOf(name), head);
    if (read == HeadRead::Gone || read == HeadRead::TooShort) continue;
    ReplayListEntry entry;
    if (read == HeadRead::Read) {
      entry.header = DecodeHeader(head.data());
      if (!ReplayHeaderValid(entry.header, GetI32(head.data() + 32))) continue;
      entry.read = true;
    } else {
      entry.header = UnreadHeader(name);
    }
    replay.entries.push_back(entry);
    replay.files.push_back(name);
  }
  replay.headerCount = static_cast<std::int32_t>(replay.entries.size());
  ResetReplaySelectDisplay(replay);
  g_ReplayPlaying = 1;
  replay.promptMode = 0;
  replay.letter = 0;
  SetName(replay.header.name, "AAA");
  replay.frames.clear();
  replay.savable = 1;
}

void FollowReplayCursor(Replay& replay, int cursor) {
  const int c = cursor + 1;
  if (c < replay.listFirst) {
    replay.listFirst = c;
    replay.listLast = c + kReplayWindowRows - 1;
  }
  if (c > replay.listLast) {
    replay.listLast = c;
    replay.listFirst = c - (kReplayWindowRows - 1);
  }
}

bool PrepareReplayPlayback(Replay& replay, int n) {
  // The file listed under the cursor, even if the folder changed since.
  if (n < 0 || n >= static_cast<int>(replay.files.size())) return false;
  replay.path = PathOf(replay.files[static_cast<std::size_t>(n)]);
  ResetReplaySelectDisplay(replay);
  if (g_ReplayCollectSetting) {
    g_ReplayCollects = g_ArcanaCards[kCardReplayCollect].complete != 0 ? 1 : 0;
  }
  // Taken once: a replay chosen while the values are held must not take
  // the last replay's for the player's.
  const bool fresh = replay.holdsPlayerValues == 0;
  if (fresh) {
    replay.holdsPlayerValues = 1;
    replay.savedHighestStage = g_HighestStage;
    replay.savedControlType = g_ControlType;
    replay.savedHiScore = g_HiScore;
    replay.savedHiScoreBillions = g_HiScoreBillions;
  }
  LoadReplay(replay);
  if (replay.loaded == 0 && fresh) replay.holdsPlayerValues = 0;  // nothing will be played
  return replay.loaded != 0;
}

void ApplyReplaySettings(const Replay& replay) {
  g_ControlType = replay.controlType;
  g_Difficulty = replay.header.difficulty;
  SelectedHeroine() = replay.header.heroine;
  SelectedArsMagnaVariant() = replay.header.arsMagnaVariant;
}

void ReplayPromptSetMode(int mode, Replay& replay) {
  replay.promptMode = mode;
  if (mode == 1) {
    for (float* c : {replay.promptColour, replay.nameColour}) {
      c[0] = c[1] = c[2] = 1.0f;
      c[3] = 0.0f;
    }
    replay.promptGlyphWidth = 17.5f;
    replay.promptGlyphHeight = 17.5f;
    replay.promptTitleY = 250.0f;
    g_MenuColumn = 0;
  } else if (mode == 3) {
    if (SaveReplay(replay)) {
      replay.savable = 0;
    } else {
      // Said so already; the name can be tried again.
      replay.promptMode = 2;
    }
  }
}

void StepReplaySavePrompt(Replay& replay) {
  switch (replay.promptMode) {
    case 1:
      replay.promptColour[3] += 0.01f;
      replay.nameColour[3] += 0.01f;
      if (replay.promptColour[3] >= 1.0f) replay.promptMode = 2;
      break;
    case 3:
      replay.promptGlyphHeight -= 0.5f;
      replay.promptTitleY += 0.25f;
      if (replay.promptGlyphHeight <= 0.0f) replay.promptMode = 4;
      break;
    case 4:
      replay.promptGlyphHeight += 0.5f;
      replay.promptTitleY -= 0.25f;
      if (replay.promptGlyphHeight >= 17.5f) replay.promptMode = 5;
      break;
    case 5:
      replay.promptColour[3] -= 0.01f;
      replay.nameColour[3] -= 0.01f;
      if (replay.promptColour[3] <= 0.0f) {
        g_MenuCursor = 0;
        g_MenuColumn = 0;
        g_ReplayPlaying = 0;
        replay.promptMode = 0;
      }
      break;
    default:
      break;
  }
}

bool ReplaySavable(const Replay& replay) {
  return replay.savable != 0 && g_ContinuesLeft == g_ContinueAllowance;
}
