// The one table of assets the pack tool writes. A row names a folder, a name
// pattern with its numbers and how its placeholder looks or sounds; a file
// the game opens is added to the pack by adding a row here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packtool {

enum class AssetKind : std::uint8_t {
  Picture,     // DDS
  Music,       // Ogg Vorbis, looped from loopSeconds
  Effect,      // short Ogg Vorbis
  Voice,       // short Ogg Vorbis, voice-like
  Script,      // novel script (cp932)
  CardText,    // card texts (cp932)
  Font,        // the UI font file
  Licence,     // the font's licence text
  EnemyTable,  // stage enemy table (binary)
};

// A rectangle of the 640 x 480 screen, x0..x1 by y0..y1, as the game gives
// its quads.
struct ScreenRect {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
};

// How a placeholder picture is painted.
enum class Look : std::uint8_t {
  Glow,      // soft glowing disc (bullets, sparks, auras)
  Ring,      // circle of light (magic circles, rings)
  Heroine,   // flying figure
  Enemy,     // creature silhouette
  Boss,      // large figure
  Digit,     // the digit of the picture's number (number 1 shows 0)
  Word,      // the caption in letters
  Panel,     // translucent window with an optional caption
  Tile,      // background piece: scenery that joins its neighbours
  Backdrop,  // full-screen picture halves
  Gauge,     // horizontal bar
  Beam,      // horizontal beam strip
  Card,      // card face
  Stand,     // novel stand (tall figure)
  Icon,      // small framed icon with the caption
  Ribbon,    // name banner: caption on top, a dark name row, a light foot
  Badge,     // round emblem with its caption beside it, the rest clear
  Frame,     // hollow frame around a gauge
  Arrow,     // an arrow pointing down
  Suit,      // a card suit's sign on a tab
  Window,    // light paper window for dark text
  Hud,       // the field's gauges, their frames and the icon box, by name
  Slash,     // crescent of a swing
  Rubble,    // rock fragment
  Segment,   // a centipede's head, body or tail segment, pointing up
  Knight,    // an armoured knight facing left, then its sword's blades
};

enum class Depths : std::uint8_t {
  Both,    // "16_" and "32_" files
  Only32,  // only the "32_" file (novel pictures, cards)
  Fixed,   // the name carries no depth conversion; painted at 32 bits
};

struct AssetRow {
  AssetKind kind = AssetKind::Picture;
  std::string folder;
  // Name pattern. Pictures: the first %d is the colour depth; then, for a
  // two-level series, the group; then the number. Sounds and texts: the
  // number is the only %d.
  std::string pattern;
  int groups = 0;  // two-level series: groups 1..groups; 0 for one level
  int first = 0;   // numbers first..last of the series; both 0 for one file
  int last = 0;
  int width = 0;  // pictures
  int height = 0;
  Look look = Look::Glow;
  std::string caption;  // word on a picture; for Digit, ignored
  // Words by group (two-level series) or by number (one level), 1-based;
  // a picture with an entry here shows it instead of the caption.
  std::vector<std::string> captions;
  Depths depths = Depths::Both;
  int highlight = 2;  // menu pairs: the number that shows the highlighted look
  std::uint32_t colour = 0xFFFFFFFFu;  // ARGB base colour of the placeholder
  float seconds = 0.0f;                // sounds: length
  float loopSeconds = 0.0f;            // music: loop start

  // Also written outside the pack, at LoosePath in the game folder: the
  // game reads the file from there as well.
  bool loose = false;

  // Pictures: where the game draws them, in screen pixels (the first place
  // of several); the placeholder is painted for this rectangle's shape and
  // then stretched to the file's size, as the game stretches it back.
  // Empty: painted for the file's own size.
  ScreenRect drawnAt;
  // The whole picture, when the game draws it in pieces side by side (the
  // halves of a full-screen picture): each piece is cut from it.
  ScreenRect pieceOf;
  // Where the caption has room on screen (other pictures or texts are drawn
  // over the rest); empty: centred.
  ScreenRect captionAt;

  AssetRow& At(float x0, float x1, float y0, float y1) {
    drawnAt = {x0, x1, y0, y1};
    return *this;
  }
  AssetRow& PieceOf(float x0, float x1, float y0, float y1) {
    pieceOf = {x0, x1, y0, y1};
    return *this;
  }
  AssetRow& CaptionAt(float x0, float x1, float y0, float y1) {
    captionAt = {x0, x1, y0, y1};
    return *this;
  }
};

// One file of the pack, expanded from a row.
struct AssetFile {
  const AssetRow* row = nullptr;
  std::string folder;
  std::string name;
  int depth = 0;   // pictures: 16 or 32
  int group = 0;   // two-level series
  int number = 0;  // series number (0 for a single file)
  int index = 0;   // position of the file among its row's files
};

// The caption a picture file shows (its row's word for its group or
// number, else the row's caption).
std::string CaptionOf(const AssetFile& file);

// Every row, in a fixed order.
const std::vector<AssetRow>& AssetTable();

// Every file of the table, in row order (deterministic).
std::vector<AssetFile> ExpandAssetTable(const std::vector<AssetRow>& rows);

// Formats a pattern's %d conversions from the given numbers in order;
// "%%" is a percent sign (no printf: patterns are data).
std::string FormatPattern(const std::string& pattern, const std::vector<int>& numbers);

// Entry name inside the pack: "folder/name".
std::string EntryName(const AssetFile& file);

// Where a loose file lies in the game folder: "data/folder/name".
std::string LoosePath(const AssetFile& file);

// Heroine words of the script names and voice folders.
inline constexpr const char* kHeroineScriptWords[3] = {"Siora", "Lapis", "Thorez"};
inline constexpr const char* kHeroineSpeakers[3] = {"siora", "lapis", "thorez"};

}  // namespace packtool
