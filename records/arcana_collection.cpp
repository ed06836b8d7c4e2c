/*
 * Keeps the collection's cards, their save file and their gallery texts in globals. LoadArcanaData
 * fills the cards and applies the bonuses already earned; after that AddArcanaProgress raises
 * piece counts, queues pop-ups and asks the spawner for falling items. A grant changes memory only
 * and reaches the disk when SaveArcanaData runs. The texts take a separate path, from the pack
 * through SplitArcanaPageText into g_ArcanaTexts and on to glyph textures, which must be released
 * before those records are replaced.
 */
#include "records/arcana_collection.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/pack_services.h"
#include "core/random.h"
#include "core/renderer.h"
#include "records/save_data.h"
#include "platform/cp932.h"
#include "platform/save_file.h"
#include "setup/environment_file.h"

std::array<ArcanaCard, kArcanaCardCount> g_ArcanaCards{};
std::deque<ArcanaPopup> g_ArcanaPopups;
int g_ArcanaPercent = 0;
std::array<std::int32_t, kArcanaCardCount> g_ArcanaViewed{};
std::array<ArcanaText, kArcanaTextCount> g_ArcanaTexts{};
ArcanaDropSpawner g_ArcanaDropSpawner = nullptr;
int g_StageSelectUnlocked = 0;

namespace {

constexpr int kFieldsPerCard = 4;

// Load and save both go through this mapping, so it alone fixes the order of the fields in the
// file.
std::int32_t* Field(ArcanaCard& card, int field) {
  switch (field) {
    case 0: return &card.index;
    case 1: return &card.pieces;
    case 2: return &card.complete;
    default: return &card.seen;
  }
}

// What a damaged file may not bring into the game: a card number that
// names another card, pieces outside 0..512, flags other than 0 and 1.
void NormaliseCard(ArcanaCard& card, int position) {
  if (card.index < 0 || card.index >= kArcanaCardCount) card.index = position;
  card.pieces = std::clamp(card.pieces, 0, kArcanaFullPieces);
  card.complete = card.complete != 0 ? 1 : 0;
  card.seen = card.seen != 0 ? 1 : 0;
}

// The continue bonus adds up on each call, so it must run once per completion; AddArcanaProgress
// ensures this by ignoring cards already complete.
void ApplyCardBonus(int card) {
  if (card == kCardContinuesA || card == kCardContinuesB) g_ContinueAllowance += kCardContinueBonus;
  if (card == kCardStageSelect) g_StageSelectUnlocked = 1;
}

}  // namespace

int ArcanaCompletionPercent(int completeCards) {
  // Multiplying first keeps the fraction: 55 cards give 5500 / 56 = 98, while dividing first would
  // give 0.
  return std::clamp(completeCards * 100 / kArcanaCardCount, 0, 100);
}

void LoadArcanaData() {
  // Reading needs no write access: a read-only file is still read.
  std::vector<unsigned char> file;
  if (!ReadSaveFile(kArcanaFilePath, g_UnreadableSaves.arcana, kArcanaFileSize, file)) {
    for (int i = 0; i < kArcanaCardCount; ++i) {
      g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
    }
    // Only a missing file is made; one that cannot be read stays as it is.
    if (!g_UnreadableSaves.arcana && !SaveArcanaData()) TellSaveFailed(SaveFile::Arcana);
    return;
  }
  for (int i = 0; i < kArcanaCardCount; ++i) {
    ArcanaCard& card = g_ArcanaCards[static_cast<std::size_t>(i)];
    // A file cut short keeps the whole values beyond its end as they were.
    for (int f = 0; f < kFieldsPerCard; ++f) {
      // In a file of 54 bytes card 3 starts at 48: its number fits, but its pieces need bytes 52
      // to 55, so the loop stops there.
      const std::size_t at = 16u * static_cast<std::size_t>(i) + 4u * static_cast<std::size_t>(f);
      if (file.size() < at + 4) break;
      const unsigned char* b = file.data() + at;
      *Field(card, f) = static_cast<std::int32_t>(plat::LoadLe32(b));
    }
    NormaliseCard(card, i);
  }
  // Runs after every card is normalised. The bonus goes on top of the current allowance: with
  // cards 6 and 23 complete, 5 becomes 9.
  for (int card : {kCardStageSelect, kCardContinuesA, kCardContinuesB}) {
    if (g_ArcanaCards[static_cast<std::size_t>(card)].complete != 0) ApplyCardBonus(card);
  }
}

bool SaveArcanaData() {
  if (!MayReplaceSaveFile(kArcanaFilePath, g_UnreadableSaves.arcana)) return false;
  EnsureSystemFolder();
  // Needs no clearing: four fields of 4 bytes fill each 16-byte record completely.
  unsigned char bytes[kArcanaFileSize];
  for (int i = 0; i < kArcanaCardCount; ++i) {
    ArcanaCard& card = g_ArcanaCards[static_cast<std::size_t>(i)];
    for (int f = 0; f < kFieldsPerCard; ++f) {
      plat::StoreLe32(static_cast<std::uint32_t>(*Field(card, f)), &bytes[16 * i + 4 * f]);
    }
  }
  return plat::WriteSaveFile(kArcanaFilePath, bytes);
}

void AddArcanaProgress(int pieces, int card, ArcanaCard* cards) {
  if (cards == nullptr || card < 0 || card >= kArcanaCardCount) return;
  ArcanaCard& target = cards[card];
  if (target.complete != 0) return;
  int toDrop = 0;
  ArcanaPopup popup{card, pieces, 0};
  if (target.pieces + pieces < kArcanaFullPieces) {
    target.pieces += pieces;
    toDrop = pieces;
  } else {
    // Only the missing pieces fall: at 500 a grant of 64 drops 12, as one card item and two single
    // pieces, while the pop-up still shows 64.
    toDrop = kArcanaFullPieces - target.pieces;
    target.pieces = kArcanaFullPieces;
    target.complete = 1;
    target.seen = 0;
    popup.completed = 1;
    ApplyCardBonus(card);
  }
  g_ArcanaPopups.push_back(popup);

  // The pieces are already counted and the pop-up queued, so outside play only the falling items
  // are left out.
  if (g_GameState != GameState::StagePlay && g_GameState != GameState::BossBattle) return;
  while (toDrop > 0) {
    // Items start above the screen, x 500 to 619 and y -50 to -1049. Both numbers are drawn even
    // without a spawner, so g_Random advances equally either way.
    const float x = 500.0f + static_cast<float>(g_Random.Next() % 120u);
    const float y = -50.0f - static_cast<float>(g_Random.Next() % 1000u);
    const ArcanaDrop kind = toDrop >= 10 ? ArcanaDrop::Card : ArcanaDrop::Piece;
    // A full pool skips the item; it is counted all the same.
    if (g_ArcanaDropSpawner != nullptr) g_ArcanaDropSpawner(kind, x, y);
    toDrop -= kind == ArcanaDrop::Card ? 10 : 1;
  }
}

void UpdateArcanaCompletion() {
  int complete = 0;
  for (const ArcanaCard& card : g_ArcanaCards) {
    if (card.complete != 0) ++complete;
  }
  g_ArcanaPercent = ArcanaCompletionPercent(complete);
  g_ArcanaViewed.fill(0);
  // Only the count is checked, not which card is missing. If card 53 is already complete the grant
  // does nothing, yet the percentage still becomes 100.
  if (complete == kArcanaCardCount - 1) {
    AddArcanaProgress(kArcanaFullPieces, kCardLast, g_ArcanaCards.data());
    g_ArcanaPercent = 100;
  }
  ResetGalleryDisplay();
}

std::array<ArcanaText, kArcanaTextCount> SplitArcanaPageText(const std::uint8_t* text,
                                                             std::size_t size) {
  std::array<ArcanaText, kArcanaTextCount> records{};
  // Every read below is bounded by size, so a null text is never touched and gives 57 numbered,
  // empty records.
  if (text == nullptr) size = 0;
  std::size_t pos = 0;
  // Steps past the next line feed (the end of the text counts as one).
  auto nextLineEnd = [&](std::size_t from) {
    std::size_t at = from;
    while (at < size && text[at] != '\n') ++at;
    return at;
  };
  for (int r = 0; r < kArcanaTextCount; ++r) {
    ArcanaText& record = records[static_cast<std::size_t>(r)];
    record.record = r;
    pos = nextLineEnd(pos);  // the block's header line
    if (pos < size) ++pos;
    for (ArcanaTextLine& line : record.lines) {
      const std::size_t end = nextLineEnd(pos);
      // The byte before the line feed is the carriage return: not stored. A
      // longer line keeps its first kArcanaLineBytes bytes as if the line
      // ended there, without splitting a double-byte character.
      std::size_t n = end - pos;
      // n still counts the carriage return, so a line of exactly 100 bytes plus that one passes
      // uncut.
      if (n > kArcanaLineBytes + 1u) {
        std::size_t kept = 0;
        while (kept < kArcanaLineBytes) {
          const std::size_t step = plat::IsCp932LeadByte(text[pos + kept]) ? 2 : 1;
          // With one single-byte character followed by double-byte ones, kept reaches 99; the next
          // step would make 101, so the cut falls at 99.
          if (kept + step > kArcanaLineBytes) break;
          kept += step;
        }
        // The extra one stands in for the carriage return that the assign below takes off again.
        n = kept + 1;
      }
      // The check matters because n is unsigned: n - 1 would wrap round on an empty line.
      if (n > 0) line.text.assign(reinterpret_cast<const char*>(text + pos), n - 1);
      line.glyphCount = static_cast<std::int32_t>(n / 2);
      line.glyphs.resize(n);
      // The jump starts from end, not from the shortened n, so the ignored rest of a long line is
      // not read as the next line.
      pos = end < size ? end + 1 : end;
    }
  }
  return records;
}

std::vector<std::uint8_t> LoadArcanaPageText() {
  PackBlob blob = ReadPackFile("arcana", "MinorArcanaPageData.txt");
  if (blob.Empty()) return {};
  return std::vector<std::uint8_t>(blob.bytes.get(), blob.bytes.get() + blob.size);
}

void BuildArcanaPageGlyphs() {
  for (ArcanaText& record : g_ArcanaTexts) {
    for (ArcanaTextLine& line : record.lines) {
      if (line.glyphs.empty()) continue;
      BuildGlyphTextures(line.text.c_str(), line.glyphs.data(), kArcanaGlyphSize, g_Device,
                         static_cast<int>(line.glyphs.size()));
    }
  }
}

void ReleaseArcanaPageGlyphs() {
  for (ArcanaText& record : g_ArcanaTexts) {
    for (ArcanaTextLine& line : record.lines) {
      ReleaseGlyphTextures(line.glyphs.data(), static_cast<int>(line.glyphs.size()));
    }
  }
}

void ParseArcanaPageText() {
  const std::vector<std::uint8_t> text = LoadArcanaPageText();
  // Without the file no texts are built; the gallery shows none.
  if (text.empty()) return;
  // Must come before the assignment, which discards the old glyph entries that the release needs.
  ReleaseArcanaPageGlyphs();
  g_ArcanaTexts = SplitArcanaPageText(text.data(), text.size());
  BuildArcanaPageGlyphs();
}

// Leaves the cards and texts alone; the cards are set by LoadArcanaData.
void InitArcanaCollection() {
  g_ArcanaPopups.clear();
  ResetArcanaPopupDisplay();
  g_ArcanaPercent = 0;
  g_ArcanaViewed.fill(0);
}

void DestroyArcanaCollection() {
  ReleaseArcanaPageGlyphs();
  g_ArcanaTexts = {};
  g_ArcanaPopups.clear();
}
