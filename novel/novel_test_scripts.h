// Scripts the story scene tests read: a well-formed two-page script and
// its line-feed-only twin.
#pragma once

#include <string>

namespace novel_test {

// The first page has filled parameter rows and, inside its text, a line starting with # that says
// it is not read. The second has more text lines, one much longer than the rest.
inline const std::string kTwoPages =
    "#PageNumber1\r\n"
    "#Parameta\r\n"
    "01,02,01,05,00,03,04,00\r\n"
    "05,01,00,00,01,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "04,02,01,07,08,09,99,12\r\n"
    "#Text\r\n"
    "塔が見えた\r\n"
    "#ここは読まれない\r\n"
    "風の音\r\n"
    "#Ruby\r\n"
    "とう\r\n"
    "　かぜ\r\n"
    "#PageNumber2\r\n"
    "#Parameta\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n"
    "07,10,01,02,01,00,00,00\r\n"
    "00,00,00,00,00,00,01,00\r\n"
    "#Text\r\n"
    "ああああああああああああああああああああ\r\n"
    "いい\r\n"
    "うう\r\n"
    "ええ\r\n"
    "#Ruby\r\n"
    "るび\r\n"
    "#End\r\n";

// Drops CR bytes only. Neither cp932 nor UTF-8 uses that byte inside a longer character, so the
// Japanese text survives.
inline std::string WithLf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace novel_test
