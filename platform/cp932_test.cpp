#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Cp932Test, LeadBytesAreExactlyTheTwoRanges) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsCp932LeadByte(static_cast<std::uint8_t>(b)), expected) << b;
  }
}

TEST(Cp932Test, CharactersToUnicode) {
  struct Case {
    std::uint16_t code;
    char32_t expected;
  } cases[] = {
      {0x41, U'A'},
      {0x5C, U'\\'},        // the backslash stays a backslash
      {0xB1, U'\uFF71'},    // half-width katakana
      {0x8140, U'\u3000'},  // full-width space
      {0x8160, U'\uFF5E'},  // the cp932 wave dash (full-width tilde)
      {0x82A0, U'\u3042'},  // hiragana a
      {0x889F, U'\u4E9C'},  // first level-1 kanji
      {0x8740, U'\u2460'},  // NEC special row: circled one
      {0x81, U'\uFFFD'},    // a lead byte alone
      {0x8120, U'\uFFFD'},  // a lead byte without a valid trail
      {0x4142, U'\uFFFD'},  // "two bytes" whose first is no lead byte
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932CodeToUnicode(c.code), c.expected) << std::hex << c.code;
}

TEST(Cp932Test, StringsToUtf8) {
  // "なうろ～でぃんぐっ！！" as cp932 bytes.
  const char loading[] = "\x82\xC8\x82\xA4\x82\xEB\x81\x60\x82\xC5\x82\xA1\x82\xF1\x82\xAE\x82\xC1\x81\x49\x81\x49";
  EXPECT_EQ(Cp932ToUtf8(loading), "なうろ～でぃんぐっ！！");
  EXPECT_EQ(Cp932CharCount(loading), 11u);
  // Mixed widths, and a lead byte cut off at the end.
  EXPECT_EQ(Cp932ToUtf8("A\x82\xA0" "1\xB1\x82"), "Aあ1ｱ\uFFFD");
  EXPECT_EQ(Cp932CharCount("A\x82\xA0" "1\xB1\x82"), 5u);
  EXPECT_EQ(Cp932ToUtf8(""), "");
  EXPECT_EQ(Cp932ToUnicode("\x81\x40x"), U"\u3000x");
}

}  // namespace
}  // namespace plat
