/*
 * Turns cp932 bytes into Unicode code points and UTF-8. Strings are cut into characters by the
 * lead byte test, characters outside ASCII go through an iconv converter owned by the thread, and
 * UTF-8 is built by hand from the code points. What cannot be converted becomes U+FFFD instead of
 * an error.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One converter per thread: iconv state is not shared between threads.
class Converter {
 public:
  // A failed iconv_open gives -1, not null, and both Convert and the destructor test for it.
  // Naming the byte order keeps a byte order mark out of the output.
  Converter() : cd_(iconv_open("UTF-32LE", "CP932")) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one whole character (1 or 2 bytes); kReplacement when it fails.
  char32_t Convert(const unsigned char* bytes, std::size_t length) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return kReplacement;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
    char in[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[8] = {};
    char* inPtr = in;
    std::size_t inLeft = length;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof(out);
    const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    // Success means all input was used and exactly one code point of four bytes came out. A lead
    // byte alone is incomplete input, for which iconv returns -1.
    if (r == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof(out) - outLeft != 4) {
      return kReplacement;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<std::uint32_t>(out[3]) << 24));
  }

 private:
  iconv_t cd_;
};

Converter& ThreadConverter() {
  // Opened at the thread's first conversion and closed when the thread ends.
  thread_local Converter converter;
  return converter;
}

// The first byte tells the length and each further byte carries six bits: U+3042 becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t Cp932CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    // Steps just as Cp932ToUnicode does, so the count equals the length of its result, bad pairs
    // included.
    i += (IsCp932LeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
  }
  return count;
}

char32_t Cp932CodeToUnicode(std::uint16_t code) {
  // ASCII bypasses iconv, so 0x5C stays a backslash whatever the converter's table says.
  if (code < 0x80) return code;
  unsigned char bytes[2];
  std::size_t length;
  if (code <= 0xFF) {
    bytes[0] = static_cast<unsigned char>(code);
    length = 1;
  } else {
    bytes[0] = static_cast<unsigned char>(code >> 8);
    bytes[1] = static_cast<unsigned char>(code & 0xFF);
    length = 2;
    if (!IsCp932LeadByte(bytes[0])) return kReplacement;
  }
  return ThreadConverter().Convert(bytes, length);
}

std::u32string Cp932ToUnicode(std::string_view text) {
  std::u32string out;
  // Enough for any input, since each code point uses up at least one byte.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char32_t>(b);
      ++i;
    } else if (IsCp932LeadByte(b)) {
      if (i + 1 >= text.size()) {  // lead byte cut off at the end
        out += kReplacement;
        ++i;
      } else {
        // The trail byte is used up even if the pair maps to nothing, so a bad pair gives one
        // U+FFFD.
        out += Cp932CodeToUnicode(static_cast<std::uint16_t>(
            (b << 8) | static_cast<unsigned char>(text[i + 1])));
        i += 2;
      }
    } else {
      out += Cp932CodeToUnicode(b);
      ++i;
    }
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes often become three in UTF-8. This is only a first guess: half-width katakana grow
  // from one byte to three.
  out.reserve(text.size() * 3 / 2);
  for (char32_t c : Cp932ToUnicode(text)) AppendUtf8(out, c);
  return out;
}

}  // namespace plat
