// WinZip AES zip entries: writes an archive whose entries are deflated and
// encrypted with AES-256 in the AE-1 form, and decodes one entry of either
// form (AE-1, or AE-2 as most zip tools write it).
//
// libzip can write such archives too, but it draws every entry's salt at
// random, so the same files never give the same archive twice. Here the salt
// comes from an HMAC of the entry under the password: the same entries and
// password always give the same bytes (the pack is a build product), and two
// different entries still never share a salt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct ZipEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Bytes made at their exact size and left unset until written: a decoded
// entry is written once, never cleared first.
struct ByteBuffer {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Encodes the archive in memory. Entries keep their order. Returns false
// (and leaves `out` empty) when an entry is too large for a plain zip or the
// crypto library fails.
bool EncodeAesZip(const std::vector<ZipEntry>& entries, const std::string& password,
                  std::vector<uint8_t>& out);

// Decodes one AES-256 entry from its bytes as stored in the archive (salt,
// password verifier, encrypted data, 10-byte authentication code): checks
// the password and the authentication code, decrypts, and inflates when
// `method` (the compression inside the encryption) is deflate (8); 0 is
// stored. The result must be `size` bytes. `crc` is checked unless it is 0:
// AE-2 entries keep 0 there and rely on the authentication code alone.
// False (and `out` empty) for a wrong password, damaged data or a mismatch;
// a size the stored bytes cannot give is refused before anything is
// allocated for it.
bool DecodeAesEntry(const std::string& password, const std::vector<uint8_t>& stored, uint16_t method,
                    uint64_t size, uint32_t crc, ByteBuffer& out);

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
