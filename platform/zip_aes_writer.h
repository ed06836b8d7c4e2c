// Writes a zip archive whose entries are deflated and encrypted with
// AES-256 in the WinZip AE-1 form, which libzip reads.
//
// libzip can write such archives too, but it draws every entry's salt at
// random, so the same files never give the same archive twice. Here the salt
// comes from an HMAC of the entry under the password: the same entries and
// password always give the same bytes (the pack is a build product), and two
// different entries still never share a salt.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Encodes the archive in memory. Entries keep their order. Returns false
// (and leaves `out` empty) when an entry is too large for a plain zip or the
// crypto library fails.
bool EncodeAesZip(const std::vector<ZipEntry>& entries, const std::string& password,
                  std::vector<uint8_t>& out);

// The pieces of one encrypted entry, exposed for tests.
struct AesKeys {
  uint8_t encryption[32];
  uint8_t authentication[32];
  uint8_t verifier[2];
};
bool DeriveAesKeys(const std::string& password, const uint8_t salt[16], AesKeys& keys);
// Encrypts (or decrypts: the mode is symmetric) in place with the entry's
// little-endian block counter that starts at 1.
bool AesCtrCrypt(const uint8_t key[32], std::vector<uint8_t>& data);

}  // namespace plat
