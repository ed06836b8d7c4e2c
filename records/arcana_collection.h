#pragma once
// The Minor Arcana collection: 56 cards that fill with pieces and complete
// at 512, kept in ./system/MinorArcanaData.bin, and the cards' texts from
// the pack.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/glyph_texture.h"

inline constexpr const char* kArcanaFilePath = "./system/MinorArcanaData.bin";
inline constexpr int kArcanaCardCount = 56;
inline constexpr int kArcanaFullPieces = 512;
inline constexpr int kArcanaFileSize = 16 * kArcanaCardCount;
// 56 card texts and one shown in place of a card not yet complete.
inline constexpr int kArcanaTextCount = 57;
inline constexpr int kArcanaTextLines = 4;
inline constexpr int kArcanaGlyphSize = 32;
// A text line holds at most 50 full-width characters: the most that fit
// across the screen at the smallest size a card text is drawn (15 pixels,
// from x 44). Bytes past them are ignored.
inline constexpr int kArcanaLineBytes = 100;

// Cards whose completion changes the game.
inline constexpr int kCardContinuesA = 6;
inline constexpr int kCardReplayCollect = 11;
inline constexpr int kCardContinuesB = 23;
inline constexpr int kCardReplaySave = 33;
inline constexpr int kCardLast = 53;
inline constexpr int kCardStageSelect = 52;
inline constexpr int kCardBossStart = 38;
inline constexpr int kCardAllTexts = 49;  // the gallery shows every card's special and condition
inline constexpr int kCardContinueBonus = 2;  // continues cards 6 and 23 add

// One card, 16 bytes, the same in memory and in the file (little-endian).
struct ArcanaCard {
  std::int32_t index = 0;     // card number 0..55
  std::int32_t pieces = 0;    // 0..512
  std::int32_t complete = 0;  // 0 or 1
  std::int32_t seen = 0;      // 1: the complete card was looked at in the gallery
};
static_assert(sizeof(ArcanaCard) == 16);

// A grant waiting to be shown at the bottom of the screen.
struct ArcanaPopup {
  std::int32_t card = 0;
  std::int32_t pieces = 0;     // the amount asked for
  std::int32_t completed = 0;  // 1 when this grant completed the card
};

// One text line: the cp932 bytes, its glyph count (bytes before the line
// feed, halved) and its glyphs.
struct ArcanaTextLine {
  std::string text;
  std::int32_t glyphCount = 0;
  std::vector<Sprite> glyphs;
};

struct ArcanaText {
  std::int32_t record = 0;
  std::array<ArcanaTextLine, kArcanaTextLines> lines;
};

extern std::array<ArcanaCard, kArcanaCardCount> g_ArcanaCards;
extern std::deque<ArcanaPopup> g_ArcanaPopups;  // first in, first out
extern int g_ArcanaPercent;                      // 0..100
extern std::array<std::int32_t, kArcanaCardCount> g_ArcanaViewed;
extern std::array<ArcanaText, kArcanaTextCount> g_ArcanaTexts;
extern int g_StageSelectUnlocked;

// Items dropped into the field for a grant during play: a whole card (worth
// 10 pieces) or a single piece.
enum class ArcanaDrop { Card, Piece };
// Creates one dropped item at (x, y); returns false when its pool is full.
// Set by the items of the shooting field; while it is null nothing drops.
using ArcanaDropSpawner = bool (*)(ArcanaDrop kind, float x, float y);
extern ArcanaDropSpawner g_ArcanaDropSpawner;

// Reads the card file at set-up (creating it with empty cards when it is
// missing, and telling the player when that fails; one that exists but
// cannot be read leaves the run on empty cards and is never written over)
// and applies the bonuses of the complete cards 52, 6 and 23.
void LoadArcanaData();
// Writes the 56 cards (creating ./system when missing) as a new file put in
// place once whole; when it cannot be written the old file stays and it
// returns false (the caller tells the player, TellSaveFailed).
bool SaveArcanaData();
// The one entry point of every grant: n pieces to card c of `cards`.
void AddArcanaProgress(int pieces, int card, ArcanaCard* cards);
// The gallery opens: completion percentage, the last card for 55, and the
// gallery's display values reset.
void UpdateArcanaCompletion();
// count x 100 / 56, truncated.
int ArcanaCompletionPercent(int completeCards);

// The card texts: the text of the pack file "MinorArcanaPageData.txt"
// (folder "arcana") split into records and rendered into glyphs.
void ParseArcanaPageText();
std::vector<std::uint8_t> LoadArcanaPageText();
void BuildArcanaPageGlyphs();
// Lets go of the texts' glyph textures; the texts stay.
void ReleaseArcanaPageGlyphs();
// Splits the text into the 57 records: per block a header line (skipped)
// and four lines, each kept up to kArcanaLineBytes (never half a double-byte
// character). Never reads past `size`; records the text does not reach are
// left with empty lines.
std::array<ArcanaText, kArcanaTextCount> SplitArcanaPageText(const std::uint8_t* text,
                                                             std::size_t size);

// Static state: the empty popup list and texts; the destroy step releases
// the glyph textures and the texts.
void InitArcanaCollection();
void DestroyArcanaCollection();

// The collection's screens start over when it is read again (defined by the
// gallery and the grant pop-ups, in frontend/): the gallery's display, and
// the pop-ups' flash (white at alpha 0, step +1, timer 0).
void ResetGalleryDisplay();
void ResetArcanaPopupDisplay();
