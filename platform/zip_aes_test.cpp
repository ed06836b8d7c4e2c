#include "platform/zip_aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace plat {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<ZipEntry> SampleEntries() {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "tile row " + std::to_string(i % 17) + "\n";
  return {{"font/azukiP.ttf", Bytes("not really a font")},
          {"stage/stage1/32_STG_BACKGROUND.dds", Bytes(big)},
          {"empty.txt", {}}};
}

// Reads every entry back with libzip, the reader the game uses.
std::vector<std::vector<uint8_t>> ReadBack(const std::vector<uint8_t>& archive, const char* password,
                                           bool* allOk) {
  std::vector<std::vector<uint8_t>> result;
  *allOk = true;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  if (!zip) {
    if (src) zip_source_free(src);
    *allOk = false;
    return result;
  }
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
    zip_file_t* f = zip_fopen_index_encrypted(zip, static_cast<zip_uint64_t>(i), 0, password);
    std::vector<uint8_t> data(st.size);
    if (!f || zip_fread(f, data.data(), data.size()) != static_cast<zip_int64_t>(data.size())) {
      *allOk = false;
    }
    if (f) zip_fclose(f);
    result.push_back(data);
  }
  zip_close(zip);
  return result;
}

TEST(ZipAesWriter, LibzipReadsEveryEntryBack) {
  const auto entries = SampleEntries();
  std::vector<uint8_t> archive;
  ASSERT_TRUE(EncodeAesZip(entries, "secret", archive));
  bool ok = false;
  const auto read = ReadBack(archive, "secret", &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(read.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(read[i], entries[i].bytes) << entries[i].name;
}

TEST(ZipAesWriter, WrongPasswordReadsNothing) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(EncodeAesZip(SampleEntries(), "secret", archive));
  bool ok = true;
  ReadBack(archive, "Secret", &ok);
  EXPECT_FALSE(ok);
}

TEST(ZipAesWriter, SameInputGivesSameBytes) {
  std::vector<uint8_t> a, b, c;
  ASSERT_TRUE(EncodeAesZip(SampleEntries(), "secret", a));
  ASSERT_TRUE(EncodeAesZip(SampleEntries(), "secret", b));
  ASSERT_TRUE(EncodeAesZip(SampleEntries(), "other", c));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ZipAesWriter, ContentsAndPasswordNeverAppearInPlain) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(EncodeAesZip(SampleEntries(), "hunter2-pass", archive));
  const std::string text(archive.begin(), archive.end());
  EXPECT_EQ(text.find("not really a font"), std::string::npos);
  EXPECT_EQ(text.find("hunter2-pass"), std::string::npos);
  EXPECT_NE(text.find("font/azukiP.ttf"), std::string::npos);  // names are plain, as in any zip
}

TEST(ZipAesWriter, CounterModeStartsAtOneAndIsItsOwnInverse) {
  const uint8_t key[32] = {1, 2, 3};
  std::vector<uint8_t> data(40, 0);
  ASSERT_TRUE(AesCtrCrypt(key, data));
  const std::vector<uint8_t> keystream = data;
  ASSERT_TRUE(AesCtrCrypt(key, data));
  EXPECT_EQ(data, std::vector<uint8_t>(40, 0));
  // Blocks 1, 2 and 3 of the counter differ, so no keystream block repeats.
  EXPECT_NE(std::vector<uint8_t>(keystream.begin(), keystream.begin() + 16),
            std::vector<uint8_t>(keystream.begin() + 16, keystream.begin() + 32));
}

// The stored bytes, compression method, size and CRC of the archive's first
// entry, read from its local header.
struct StoredEntry {
  std::vector<uint8_t> stored;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t size = 0;
};

StoredEntry FirstEntry(const std::vector<uint8_t>& archive) {
  const auto u16 = [&](size_t at) { return static_cast<uint32_t>(archive[at] | (archive[at + 1] << 8)); };
  const auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  StoredEntry e;
  e.crc = u32(14);
  e.size = u32(22);
  const size_t nameBytes = u16(26);
  const size_t extraBytes = u16(28);
  e.method = static_cast<uint16_t>(u16(30 + nameBytes + 9));  // the AES field's inner method
  const size_t at = 30 + nameBytes + extraBytes;
  e.stored.assign(archive.begin() + static_cast<std::ptrdiff_t>(at),
                  archive.begin() + static_cast<std::ptrdiff_t>(at + u32(18)));
  return e;
}

// An entry decodes only at exactly its own size: a stream that goes on
// past the size it is given, or ends before it, is damage. Entries larger
// than one decryption chunk keep their counter running across chunks, the
// most compressible data still fits the bound on deflate's ratio, and a
// size no stored bytes could give is refused.
TEST(ZipAesReader, AnEntryDecodesOnlyAtItsOwnSize) {
  std::vector<uint8_t> noise(100000);
  uint32_t x = 12345;
  for (uint8_t& b : noise) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 24);
  }
  const std::vector<uint8_t> zeros(4 << 20, 0);
  const std::vector<uint8_t>* plains[] = {&noise, &zeros};
  for (const std::vector<uint8_t>* plain : plains) {
    std::vector<uint8_t> archive;
    ASSERT_TRUE(EncodeAesZip({{"a.bin", *plain}}, "pw", archive));
    const StoredEntry e = FirstEntry(archive);
    ASSERT_EQ(e.method, 8);
    ASSERT_EQ(e.size, plain->size());
    const struct {
      const char* what;
      uint64_t size;
      uint32_t crc;
      bool reads;
    } cases[] = {
        {"its size and CRC", e.size, e.crc, true},
        {"no CRC, as AE-2 keeps it", e.size, 0, true},
        {"a wrong CRC", e.size, e.crc ^ 1, false},
        {"one byte short", e.size - 1, 0, false},
        {"one byte more", e.size + 1, 0, false},
        {"more than deflate can make of it", uint64_t{1033} * e.stored.size(), 0, false},
    };
    for (const auto& c : cases) {
      ByteBuffer out;
      const bool read = DecodeAesEntry("pw", e.stored, e.method, c.size, c.crc, out);
      EXPECT_EQ(read, c.reads) << plain->size() << ": " << c.what;
      if (read) {
        ASSERT_EQ(out.size, plain->size());
        EXPECT_EQ(std::memcmp(out.data.get(), plain->data(), out.size), 0) << plain->size() << ": " << c.what;
      } else {
        EXPECT_EQ(out.data, nullptr) << c.what;
        EXPECT_EQ(out.size, 0u) << c.what;
      }
    }
    ByteBuffer out;
    EXPECT_FALSE(DecodeAesEntry("Pw", e.stored, e.method, e.size, e.crc, out));
  }
}

std::string Hex(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

std::string Hex(const AesKeys& k) {
  return Hex(k.encryption, 32) + Hex(k.authentication, 32) + Hex(k.verifier, 2);
}

// The keys are the 66 bytes of PBKDF2-HMAC-SHA1 over 1000 rounds: one
// worked out elsewhere, and the crypto library's own PBKDF2 for passwords
// on either side of the hash's 64-byte block (a longer one is hashed first).
TEST(ZipAesKeys, ArePbkdf2HmacSha1OfThePasswordAndSalt) {
  uint8_t salt[16];
  for (int i = 0; i < 16; ++i) salt[i] = static_cast<uint8_t>(i);
  AesKeys keys{};
  ASSERT_TRUE(DeriveAesKeys("hunter2-pass", salt, keys));
  EXPECT_EQ(Hex(keys),
            "7e876fa19d2b4b40676e90a583ec6db68bb3dacdef61eb339f98fa0b47c618fc"
            "b99c8e606dafc54bb2c3768d5a3297497b9714d1a96c18d87af9290fe8af9f38"
            "b0a4");

  const uint8_t otherSalt[16] = {0xFF, 0x80, 0, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFE};
  for (const size_t length : {size_t{0}, size_t{1}, size_t{17}, size_t{63}, size_t{64}, size_t{65}, size_t{200}}) {
    std::string password;
    for (size_t i = 0; i < length; ++i) password += static_cast<char>(0x41 + (i * 37) % 190);
    for (const uint8_t* s : {static_cast<const uint8_t*>(salt), otherSalt}) {
      uint8_t expected[66];
      ASSERT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), s, 16, 1000, EVP_sha1(),
                                  sizeof expected, expected),
                1);
      ASSERT_TRUE(DeriveAesKeys(password, s, keys));
      EXPECT_EQ(Hex(keys), Hex(expected, sizeof expected)) << length;
    }
  }
}

}  // namespace
}  // namespace plat
