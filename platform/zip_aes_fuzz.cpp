// The pack's zip archive and its AES entries as the pack reader takes
// them. Whole archives: opened as a root, checked as the game checks it at
// start, and every entry (up to 8) read by its name, exactly, and one also
// ignoring case. Single entries: damage behind the authentication code never reaches
// the inflater, so the entry harness seals its input with the password
// itself (the AE-1 or AE-2 form, stored or deflated, as its first byte
// says) and then decodes it, and now and then takes it as sealed bytes as
// they are.
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fuzz_harness.h"
#include "platform/pack.h"
#include "platform/zip_aes.h"

namespace {

constexpr const char* kRoot = "fuzzpack";
// The repository's AE-2 sample archive (written by a standard zip tool).
constexpr const char* kAe2Password = "test-pack-password-0123456789abcdefghij";

std::vector<std::string> EntryNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_t* zip = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (zip == nullptr) {
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return names;
  }
  const zip_int64_t n = std::min<zip_int64_t>(zip_get_num_entries(zip, 0), 8);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name != nullptr) names.emplace_back(name);
  }
  zip_discard(zip);
  zip_error_fini(&error);
  return names;
}

}  // namespace

void FuzzPackArchive(const std::uint8_t* data, std::size_t size) {
  // Every entry costs a key derivation, most of an input's time: one
  // password an input, the one the archive's AES fields name (AE-2: the zip
  // tool's sample; AE-1: the pack tool's), and in one input of eight the
  // other one; each entry read by its exact name, one of them by its name
  // in capitals too.
  static const std::string kAe2Field("\x01\x99\x07\0\x02\0AE", 8);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool ae2 = (bytes.find(kAe2Field) != std::string_view::npos) != (size % 8 == 0);
  WriteFuzzFile(plat::PackArchivePath(kRoot), data, size);
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  core->SetFileManager(manager);
  manager->SetRootPath(0, kRoot, ae2 ? kAe2Password : QUINTARA_PACK_PASSWORD);
  manager->RootReadable();
  const std::vector<std::string> names = EntryNames(data, size);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name = names[i];
    for (int pass = 0; pass < (i == size % names.size() ? 2 : 1); ++pass) {
      const std::size_t slash = name.rfind('/');
      manager->SetCurrentPath(slash == std::string::npos ? "" : name.substr(0, slash).c_str());
      plat::PackFile* file = manager->OpenFile(slash == std::string::npos ? name.c_str() : name.c_str() + slash + 1);
      std::vector<std::uint8_t> read(file->GetSize());
      file->Read(read.data(), static_cast<std::uint32_t>(read.size()));
      file->Release();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    }
  }
  manager->Release();
  core->Release();
  // The next input is a new file: nothing of this one's archive is kept.
  plat::FinalizePack();
}

FuzzSeeds PackArchiveSeeds(const FuzzPack& pack) {
  // A small pack written as the pack tool writes one (AE-1) from real
  // entries, and the sample archive of a standard zip tool (AE-2).
  FuzzSeeds seeds;
  std::vector<plat::ZipEntry> entries;
  for (const char* prefix : {"novel/AfterMBoss_Siora", "gadget/stg/16_STG_PLAYER_HEART1", "sound/EFFECT/Normal1"}) {
    for (FuzzPackFile& e : pack.Entries(prefix, "")) {
      entries.push_back({e.name, std::move(e.bytes)});
      break;
    }
  }
  FuzzBytes archive;
  if (!entries.empty() && plat::EncodeAesZip(entries, QUINTARA_PACK_PASSWORD, archive)) seeds.files.push_back(archive);
  FuzzBytes sample = ReadFuzzFile(std::string(QUINTARA_SOURCE_DIR) + "/platform/testdata/ae2_7zip.zip");
  if (!sample.empty()) seeds.files.push_back(std::move(sample));
  seeds.words = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06", "PK\x06\x07",
                 std::string("\x01\x99\x07\0AE", 6), std::string("\x63\0", 2), std::string("\x08\0", 2)};
  return seeds;
}

namespace {

// The entry's header in the harness input: form, the size and CRC its
// directory entry gives.
constexpr std::size_t kEntryHead = 9;

}  // namespace

void FuzzPackEntry(const std::uint8_t* data, std::size_t size) {
  if (size < kEntryHead) return;
  const std::uint8_t form = data[0];
  const std::uint16_t method = (form & 1) != 0 ? 8 : 0;  // deflated or stored
  const bool ae2 = (form & 2) != 0;                     // AE-2: no CRC to check
  std::uint32_t plainSize = 0;
  std::uint32_t crc = 0;
  for (int i = 0; i < 4; ++i) {
    plainSize |= static_cast<std::uint32_t>(data[1 + i]) << (8 * i);
    crc |= static_cast<std::uint32_t>(data[5 + i]) << (8 * i);
  }
  std::vector<std::uint8_t> stored;
  if ((form & 0xF0) == 0xF0) {  // sealed bytes as they are
    stored.assign(data + kEntryHead, data + size);
  } else {
    // One salt for every sealed input, its keys derived once: the salt
    // only picks the keys, and the decoder derives them again from it.
    static const std::uint8_t salt[16] = {0x51, 0x75, 0x69, 0x6E, 0x74, 0x61, 0x72, 0x61,
                                          0x2D, 0x66, 0x75, 0x7A, 0x7A, 0x2D, 0x31, 0x36};
    static plat::AesKeys keys{};
    static const bool derived = plat::DeriveAesKeys(QUINTARA_PACK_PASSWORD, salt, keys);
    std::vector<std::uint8_t> body(data + kEntryHead, data + size);
    if (!derived || !plat::AesCtrCrypt(keys.encryption, body)) return;
    std::uint8_t auth[EVP_MAX_MD_SIZE];
    unsigned int authBytes = 0;
    HMAC(EVP_sha1(), keys.authentication, sizeof keys.authentication, body.data(), body.size(), auth, &authBytes);
    stored.assign(salt, salt + sizeof salt);
    stored.insert(stored.end(), keys.verifier, keys.verifier + 2);
    stored.insert(stored.end(), body.begin(), body.end());
    stored.insert(stored.end(), auth, auth + 10);
  }
  plat::ByteBuffer out;
  if (plat::DecodeAesEntry(QUINTARA_PACK_PASSWORD, stored, method, plainSize, ae2 ? 0 : crc, out) &&
      out.size != plainSize) {
    std::abort();  // decoded to another size than the entry says
  }
}

FuzzSeeds PackEntrySeeds(const FuzzPack& pack) {
  // Real entries of the pack, deflated as the pack tool deflates them, in
  // each form; and one sealed as the pack tool seals it.
  FuzzSeeds seeds;
  int form = 0;
  for (const char* prefix : {"novel/AfterMBoss_Siora", "gadget/stg/16_STG_PLAYER_HEART1", "sound/EFFECT/Normal1",
                             "arcana/"}) {
    for (FuzzPackFile& e : pack.Entries(prefix, "")) {
      const auto crc = static_cast<std::uint32_t>(crc32(0, e.bytes.data(), static_cast<uInt>(e.bytes.size())));
      const auto size = static_cast<std::uint32_t>(e.bytes.size());
      FuzzBytes input(kEntryHead);
      input[0] = static_cast<std::uint8_t>(form % 4);
      for (int i = 0; i < 4; ++i) {
        input[1 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        input[5 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
      }
      if ((form & 1) != 0) {
        z_stream z{};
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        FuzzBytes deflated(deflateBound(&z, size));
        z.next_in = e.bytes.data();
        z.avail_in = size;
        z.next_out = deflated.data();
        z.avail_out = static_cast<uInt>(deflated.size());
        deflate(&z, Z_FINISH);
        deflated.resize(std::min<std::size_t>(deflated.size(), z.total_out));
        deflateEnd(&z);
        input.insert(input.end(), deflated.begin(), deflated.end());
      } else {
        input.insert(input.end(), e.bytes.begin(), e.bytes.end());
      }
      seeds.files.push_back(std::move(input));
      ++form;
      break;
    }
  }
  return seeds;
}
