// MinorArcanaData.bin as the game reads it at set-up, then pieces granted
// (which complete and save cards) and the gallery's percentage; and the
// card texts split into their records and lines the way the gallery takes
// them to glyphs.
#include <cstdio>

#include "core/asset_names.h"
#include "core/globals.h"
#include "platform/fuzz_harness.h"
#include "records/arcana_collection.h"

void FuzzArcanaFile(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(kArcanaFilePath, data, size);
  LoadArcanaData();
  for (int card = -1; card <= kArcanaCardCount; card += 7) AddArcanaProgress(300, card, g_ArcanaCards.data());
  UpdateArcanaCompletion();
  g_ArcanaPopups.clear();
  g_ContinueAllowance = 0;
  g_StageSelectUnlocked = 0;
}

FuzzSeeds ArcanaFileSeeds(const FuzzPack&) {
  // The file as the game makes it, and after some cards filled.
  FuzzSeeds seeds;
  std::remove(kArcanaFilePath);
  LoadArcanaData();  // makes the empty file
  seeds.files.push_back(ReadFuzzFile(kArcanaFilePath));
  for (int card = 0; card < kArcanaCardCount; card += 3) AddArcanaProgress(card * 11, card, g_ArcanaCards.data());
  SaveArcanaData();
  seeds.files.push_back(ReadFuzzFile(kArcanaFilePath));
  std::remove(kArcanaFilePath);
  g_ArcanaPopups.clear();
  return seeds;
}

void FuzzCardTexts(const std::uint8_t* data, std::size_t size) {
  g_ArcanaTexts = SplitArcanaPageText(data, size);
  int glyphs = 0;
  for (const ArcanaText& record : g_ArcanaTexts) {
    for (const ArcanaTextLine& line : record.lines) glyphs += CountCp932Chars(line.text.c_str());
  }
  (void)glyphs;
  g_ArcanaTexts = {};
}

FuzzSeeds CardTextSeeds(const FuzzPack& pack) {
  FuzzSeeds seeds;
  for (FuzzPackFile& e : pack.Entries("arcana/", ".txt")) seeds.files.push_back(std::move(e.bytes));
  seeds.words = {"\r\n", "\n", "\x81\x40", "\x82", "\x81", "\xff", std::string(1, '\0')};
  return seeds;
}
