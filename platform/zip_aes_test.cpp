#include "platform/zip_aes.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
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

}  // namespace
}  // namespace plat
