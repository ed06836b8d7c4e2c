#pragma once
// Replays: a whole game kept as the player's input, two bytes a frame, with
// the seed of the enemy generator and the game's settings. One recorder and
// player, g_Replay, lives for the whole run; saved games are the files
// ./Replay/<name><YYYYMMDDhhmmss>.rpy.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct ActionFlags;
struct DirectionFlags;

// The first 32 bytes of every replay file (little-endian).
struct ReplayHeader {
  std::int32_t difficulty = 0;       // 1..4
  std::int32_t reserved = 0;         // always written as 0
  std::int64_t savedAt = 0;          // seconds since 1970
  char name[4] = {'A', 'A', 'A', 0};  // three capitals and a zero
  std::int32_t heroine = 0;          // 1..3
  std::int32_t arsMagnaVariant = 0;  // 0 or 1
  std::int32_t stage = 0;            // the stage when it was saved
};
static_assert(sizeof(ReplayHeader) == 32);

// An entry of the replay list.
struct ReplayListEntry {
  // The file's header; for a file whose header could not be read, only the
  // name and time of saving its file name tells, its other fields 0.
  ReplayHeader header;
  bool read = false;  // the header was read from the file
};

// One frame as stored: the actions (bits 0..5 entries 0..5, bit 6 entry 7;
// the pause, entry 6, is not kept) and the directions (bit 0 down, 1 up,
// 2 right, 3 left).
struct ReplayFrame {
  std::uint8_t buttons = 0;
  std::uint8_t directions = 0;
};

inline constexpr const char* kReplayFolder = "./Replay";
inline constexpr int kReplayHeaderBytes = 32;
inline constexpr int kReplayFramesOffset = 48;
inline constexpr int kReplayListMax = 99;
// The most frames a game records (six hours of play, more than the longest
// game): a file is read no further, a recording grows no further.
inline constexpr std::size_t kReplayFrameLimit = 6u * 60u * 60u * 60u;
// Rows the replay select shows at once.
inline constexpr int kReplayWindowRows = 11;

class Replay {
 public:
  Replay();
  virtual ~Replay() = default;
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  std::int32_t controlType = 0;  // read from a file
  std::int32_t seed = 0;         // of the recording, or of the replay loaded
  std::uint32_t score = 0;       // read from a file (shown nowhere)
  std::uint32_t scoreBillions = 0;
  ReplayHeader header;
  // The recording while recording, the queue while playing back.
  std::deque<ReplayFrame> frames;
  std::int32_t loaded = 0;
  std::int32_t savable = 1;  // the recording has not been saved yet
  // The player's own values, put back when a playback ends or the game is
  // left during one; held from the choice of a replay until then.
  std::int32_t holdsPlayerValues = 0;
  std::int32_t savedHighestStage = 0;
  std::int32_t savedControlType = 0;
  std::uint32_t savedHiScore = 0;
  std::uint32_t savedHiScoreBillions = 0;
  std::int32_t letter = 0;  // 0..25 under the save prompt's cursor
  std::string path;         // of the file being saved or loaded
  // The save prompt: 0 closed, 1 opening, 2 name entry, 3 title folding
  // away, 4 confirmation unfolding, 5 fading out.
  std::int32_t promptMode = 0;
  // The files found.
  std::vector<ReplayListEntry> entries;
  std::vector<std::string> files;     // their names, in the same order
  std::int32_t headerCount = 0;

  // The replay select and the save prompt.
  std::int32_t listFirst = 1;  // 1-based number of the first entry shown
  std::int32_t listLast = kReplayWindowRows;
  float pulseColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float pulseStep = 1.0f;
  float promptColour[4] = {};
  float nameColour[4] = {};
  float promptGlyphWidth = 17.5f;
  float promptGlyphHeight = 17.5f;
  float promptTitleY = 250.0f;
};

extern Replay g_Replay;
// Replay mode: set while the replay select is open and while a replay
// plays; the game then plays back instead of recording.
extern int g_ReplayPlaying;
// Card pieces may be granted during a playback.
extern int g_ReplayCollects;

// --- Frames.
ReplayFrame PackReplayFrame(const ActionFlags& actions, const DirectionFlags& directions);
// Entries 0..5 and 7 and the four directions from the frame; entry 6 stays.
void UnpackReplayFrame(ReplayFrame frame, ActionFlags& actions, DirectionFlags& directions);
// Appends this frame's commands to the recording.
void RecordReplayFrame(Replay& replay);
// Replaces this frame's commands with the next recorded frame. With none
// left the frame's commands are cleared (the pause, never recorded, stays)
// and it returns false: the playback is over.
bool PlaybackReplayFrame(Replay& replay);

// --- The recorder's life.
// A fresh game: seed kept for the file, prompt closed, name "AAA", frames
// dropped, savable again.
void RestartReplayRecorder(std::uint32_t seed);
void RestartReplayRecorder();
// As a program starts (tests): no replay watched or listed, no player's
// values held, a fresh recording of seed 0.
void ResetReplayToInitialValues();
// The seed stored in the replay being played.
std::uint32_t ReplayStoredSeed();
// After a playback: the player's own values (highest stage, control type,
// high score) go back into the live globals, once; nothing when no
// playback holds them.
void RestoreReplaySavedValues();

// The run's score as the heroine's record holds it: its part in units of
// 1,000,000,000 and the rest (defined with the record, in world/).
void ReadRunScore(std::uint32_t& billions, std::uint32_t& score);

// --- Files.
// The file's bytes: header, control type, score, seed, then the frames.
std::vector<std::uint8_t> EncodeReplayFile(const Replay& replay);
// Reads the bytes into the replay; false (and the replay's frames empty)
// when they are too short or a header field is out of its range.
bool DecodeReplayFile(const std::vector<std::uint8_t>& bytes, Replay& replay);
// A header whose every field lies in its range.
bool ReplayHeaderValid(const ReplayHeader& header, std::int32_t controlType);
// The path a save at local time `when` takes: ./Replay/<name><date>.rpy.
std::string ReplayFilePath(const char (&name)[4], std::int64_t when);
// Stamps the header from the game, writes the file and empties the
// recording. ./Replay is made when missing. A file that cannot be written
// is reported and the recording is kept (still savable); returns false.
bool SaveReplay(Replay& replay);
// Reads replay.path; loaded is 1 only for a sound file. A read that fails
// (a disk error), even part way, leaves loaded 0 and no frames, as for a
// file that cannot be opened.
void LoadReplay(Replay& replay);

// --- The list.
int AnyReplayExists();
// Reads the headers of the replay files in file-name order (a save's name
// is its three letters, then its date) and lists the first 99 it takes,
// sets up the select screen, enters replay mode and resets the recording.
// A file too short for the header or with a field out of range is left
// off; one whose read fails (a disk error) is listed, and refused when
// chosen.
void ListReplays(Replay& replay);
// The select screen's values back to their start.
void ResetReplaySelectDisplay(Replay& replay);
// Scrolls the window so that entry `cursor` (0-based) is inside it.
void FollowReplayCursor(Replay& replay, int cursor);
// Steps of choosing entry n: its file, the display, the card rule and the
// player's own values kept, then the file read. False with no entry n, or
// when the file cannot be played (replay.loaded 0).
bool PrepareReplayPlayback(Replay& replay, int n);
// The game's settings taken from the loaded replay.
void ApplyReplaySettings(const Replay& replay);

// --- The save prompt.
// 1 opens the prompt (white, see-through); 3 saves, then folds the title
// away, or, when the save failed, goes back to the name entry.
void ReplayPromptSetMode(int mode, Replay& replay);
// One frame of the prompt's animation.
void StepReplaySavePrompt(Replay& replay);
// Saving this game's replay may be offered: a recording not saved yet and
// no continue used.
bool ReplaySavable(const Replay& replay);
