/*
 * Builds texture and sound file names from printf-like formats and from entry, stage and heroine
 * numbers. FormatAssetName does the substitution and the length limit for all of them; the voice
 * functions first turn an entry into a file number. An empty result from a voice function means
 * there is nothing to read. No state is kept, so random values are passed in by the caller.
 */
#include "core/asset_names.h"

#include <cstdio>

namespace {
constexpr std::size_t kMaxNameLength = 127;  // names live in 128-byte buffers
}

std::string FormatAssetName(const char* format, std::initializer_list<NameArg> args) {
  std::string out;
  if (format == nullptr) return out;
  const NameArg* next = args.begin();
  // The bound is tested before each step, and one word or number may overshoot it, so the resize
  // at the end makes the exact cut.
  for (const char* p = format; *p != '\0' && out.size() < kMaxNameLength; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    const char conv = p[1];
    if (conv == '\0') break;
    ++p;
    if (conv == '%') {
      out.push_back('%');
      continue;
    }
    if (next == args.end()) continue;
    // The argument is used up whatever the letter is, so an unknown conversion or a null word
    // writes nothing but still moves on to the next argument.
    const NameArg& arg = *next++;
    if (conv == 'd') {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%d", arg.number);
      out += digits;
    } else if (conv == 's' && arg.text != nullptr) {
      out += arg.text;
    }
  }
  if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
  return out;
}

std::string TextureName(const char* format, int depth) { return FormatAssetName(format, {depth}); }

std::string TextureSeriesName(const char* format, int depth, int k) {
  return FormatAssetName(format, {depth, k});
}

// The group comes before k, so a format with one conversion after the depth shows the group: group
// 13, picture 1 gives 13 and k is ignored.
std::string TextureSeries2Name(const char* format, int depth, int group, int k) {
  return FormatAssetName(format, {depth, group, k});
}

const char* HeroineSpeaker(int heroine) {
  switch (heroine) {
    case 1: return "siora";
    case 2: return "lapis";
    case 3: return "thorez";
    default: return nullptr;
  }
}

bool HeroineVoiceDrawsRandom(int entry) { return entry == 1 || entry == 2; }

std::string HeroineVoiceFileName(int entry, int heroine, int stage, int firstSpecial,
                                 unsigned random) {
  const char* speaker = HeroineSpeaker(heroine);
  if (speaker == nullptr || entry < 0 || entry >= kHeroineVoiceCount) return {};
  int n = 0;
  if (entry == 0) {
    n = stage - 1;
  } else if (entry == 1) {
    n = 6 + static_cast<int>(random % 3);
  } else if (entry == 2) {
    n = 9 + static_cast<int>(random % 3);
  } else if (entry >= 6 && entry <= 8) {
    return FormatAssetName("%s_%d%s.ogg", {speaker, entry + 9, firstSpecial != 0 ? "A" : "B"});
  } else if (entry == 46) {
    // In stage 1 the sum would be 54, the file entry 45 already names (45 + 9).
    if (stage == 1) return {};
    n = stage + 53;
  } else {
    n = entry + 9;
  }
  return FormatAssetName("%s_%d.ogg", {speaker, n});
}

std::string EffectFileName(int entry, int heroine, int stage, int firstSpecial) {
  if (entry == 1 || entry == 2 || entry == 5) {
    return FormatAssetName("Battle%d_%d.ogg", {entry, heroine});
  }
  if (entry == 9 || entry == 10) {
    return FormatAssetName("Battle%d_%d%s.ogg", {entry, heroine, firstSpecial != 0 ? "A" : "B"});
  }
  // Here the second number is the stage; in the names above it is the heroine.
  if (entry >= 22 && entry <= 30) return FormatAssetName("Battle%d_%d.ogg", {entry, stage});
  return FormatAssetName("Battle%d.ogg", {entry});
}

bool BossVoiceDrawsRandom(int entry) {
  return entry == 1 || entry == 2 || entry == 3 || entry == 14;
}

std::string BossVoiceFileName(int entry, int stage, int heroine, unsigned random) {
  if (entry < 0 || entry >= kBossVoiceCount) return {};
  const bool lateStage = stage >= 4 && stage <= 6;
  if ((entry == 7 || entry == 8 || entry == 9 || entry == 13) && !lateStage) return {};
  if ((entry == 18 || entry == 22) && stage != 4 && stage != 6) return {};
  const int odd = static_cast<int>(random & 1u);
  int n = 0;
  if (entry == 0) {
    n = heroine - 1;
  } else if (entry >= 1 && entry <= 3) {
    n = 2 * entry + 1 + odd;  // 3/4, 5/6, 7/8
  } else if (entry == 14) {
    n = 19 + odd;
  } else if (entry <= 13) {
    n = entry + 5;
  } else {
    // Entry 14 takes two files, 19 and 20, so later entries shift by one more: 13 gives 18 and 15
    // gives 21.
    n = entry + 6;
  }
  return FormatAssetName("boss%d_%d.ogg", {stage, n});
}

std::string MenuEffectFileName(int entry) { return FormatAssetName("Normal%d.ogg", {entry}); }

std::string EffectChannelName(int entry) { return FormatAssetName("SOUNDEFFECT_%d.ogg", {entry}); }
