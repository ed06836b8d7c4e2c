// Shift-JIS (cp932) text: the game keeps every text as cp932 bytes; these
// helpers let the platform layer and the game turn them into Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// True for the first byte of a double-byte cp932 character
// (0x81-0x9F and 0xE0-0xFC).
constexpr bool IsCp932LeadByte(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsCp932LeadByte(char c) { return IsCp932LeadByte(static_cast<std::uint8_t>(c)); }

// Number of characters in a cp932 string (a lead byte and its trail byte count
// as one; a lead byte at the very end counts as one character).
std::size_t Cp932CharCount(std::string_view text);

// One character code (a single byte, or lead byte * 256 + trail byte) to its
// Unicode code point; U+FFFD when the code maps to nothing.
char32_t Cp932CodeToUnicode(std::uint16_t code);

// Whole strings. Bytes that do not decode become U+FFFD; never fails.
std::u32string Cp932ToUnicode(std::string_view text);
std::string Cp932ToUtf8(std::string_view text);

}  // namespace plat
