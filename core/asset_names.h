// Asset names: the texture naming rule, the sound file names of the stage
// loaders and the counting of cp932 characters. Pure functions, no pack.
#pragma once

#include <initializer_list>
#include <string>

#include "sound/sound_blobs.h"

// One argument of an asset name: a number for %d, a word for %s.
struct NameArg {
  NameArg(int n) : number(n) {}                   // NOLINT: implicit on purpose
  NameArg(const char* s) : number(0), text(s) {}  // NOLINT
  int number = 0;
  const char* text = nullptr;
};

// Formats a name from a format that uses %d, %s and %%, as printf would,
// into at most 127 characters. Arguments beyond the format's conversions
// are ignored; a conversion without an argument writes nothing. Unlike
// printf a table entry can never read past its arguments.
std::string FormatAssetName(const char* format, std::initializer_list<NameArg> args);

// The texture naming rule: the colour depth is always the first number.
std::string TextureName(const char* format, int depth);
// Picture k (1-based) of a series.
std::string TextureSeriesName(const char* format, int depth, int k);
// Picture k of group g of a two-level series.
std::string TextureSeries2Name(const char* format, int depth, int group, int k);

// cp932: a lead byte starts a two-byte character.
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Characters of a cp932 text up to its NUL, walking the bytes: a lead byte
// and its trail count as one (a lead byte right before the NUL counts as
// one character alone). Mixed-width texts are counted in full.
constexpr int CountCp932Chars(const char* text) {
  int count = 0;
  if (text == nullptr) return 0;
  for (const char* p = text; *p != '\0'; ++count) {
    p += (IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') ? 2 : 1;
  }
  return count;
}

// --- Sound blobs of the stage loaders (their counts: sound/sound_blobs.h).
inline constexpr int kMenuEffectCount = 5;

// The voice folder word of heroine 1..3 ("siora", "lapis", "thorez"), or
// null for another value.
const char* HeroineSpeaker(int heroine);

// File of heroine voice entry i (0..46), or "" when the entry is not read.
// `random` is the generator value the entry draws (entries 1 and 2 only),
// `firstSpecial` is the special variant test (non-zero = the first one).
std::string HeroineVoiceFileName(int entry, int heroine, int stage, int firstSpecial,
                                 unsigned random);
// Whether entry i draws a value of the general generator.
bool HeroineVoiceDrawsRandom(int entry);

// File of stage effect entry i (0..35).
std::string EffectFileName(int entry, int heroine, int stage, int firstSpecial);

// File of boss voice entry c (0..28), or "" when the stage does not read it.
std::string BossVoiceFileName(int entry, int stage, int heroine, unsigned random);
bool BossVoiceDrawsRandom(int entry);

// Menu effect i (0..4) of the front end, and the channel name every effect
// is attached under.
std::string MenuEffectFileName(int entry);
std::string EffectChannelName(int entry);
