#include "platform/zip_aes.h"

// The key derivation hashes with the plain SHA-1 state (see DeriveAesKeys),
// which OpenSSL 3 marks deprecated but keeps.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace plat {
namespace {

constexpr uint16_t kMethodAes = 99;
constexpr uint16_t kMethodStore = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kVersionNeeded = 51;  // AES encryption
constexpr uint16_t kFlagEncrypted = 0x0001;
// 1980-01-01 00:00:00, the earliest time an entry can hold: no build time
// leaks into the archive.
constexpr uint16_t kDosTime = 0;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr int kSaltBytes = 16;  // for AES-256
constexpr int kAuthBytes = 10;
constexpr int kKdfIterations = 1000;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

// The AE-1 extra field: vendor version 1, vendor "AE", strength 3 (256 bits),
// then the method the data was compressed with before encryption.
std::vector<uint8_t> AesExtraField(uint16_t innerMethod) {
  std::vector<uint8_t> extra;
  Put16(extra, 0x9901);
  Put16(extra, 7);
  Put16(extra, 1);
  extra.push_back('A');
  extra.push_back('E');
  extra.push_back(3);
  Put16(extra, innerMethod);
  return extra;
}

// Raw deflate at the best level. Every entry is deflated, even where that
// does not pay (Ogg data), so readers see one kind of entry.
bool Compress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool Hmac(const EVP_MD* md, const void* key, size_t keyBytes, const uint8_t* data, size_t dataBytes,
          uint8_t* digest) {
  unsigned int length = 0;
  return HMAC(md, key, static_cast<int>(keyBytes), data, dataBytes, digest, &length) != nullptr;
}

bool Hmac(const EVP_MD* md, const void* key, size_t keyBytes, const std::vector<uint8_t>& data,
          uint8_t* digest) {
  return Hmac(md, key, keyBytes, data.data(), data.size(), digest);
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// AES-256 in counter mode, the counter a little-endian block number from 1.
// The keystream is made a few kilobytes at a time, so decrypting an entry
// needs no buffer of its size. Every call but the last must cover whole
// blocks, so the next one goes on with the next counter.
class CtrStream {
 public:
  bool Init(const uint8_t key[32]) {
    ctx_.reset(EVP_CIPHER_CTX_new());
    if (!ctx_ || EVP_EncryptInit_ex(ctx_.get(), EVP_aes_256_ecb(), nullptr, key, nullptr) != 1) return false;
    EVP_CIPHER_CTX_set_padding(ctx_.get(), 0);
    return true;
  }

  // out = in XOR keystream; `out` may be `in`.
  bool Apply(const uint8_t* in, uint8_t* out, size_t bytes) {
    uint8_t stream[4096];
    while (bytes > 0) {
      const size_t n = std::min(bytes, sizeof stream);
      const size_t blocks = (n + 15) / 16;
      for (size_t b = 0; b < blocks; ++b) {
        for (int i = 0; i < 16 && ++counter_[i] == 0; ++i) {
        }
        std::memcpy(stream + b * 16, counter_, 16);
      }
      int produced = 0;
      if (EVP_EncryptUpdate(ctx_.get(), stream, &produced, stream, static_cast<int>(blocks * 16)) != 1) {
        OPENSSL_cleanse(stream, sizeof stream);
        return false;
      }
      for (size_t i = 0; i < n; ++i) out[i] = in[i] ^ stream[i];
      in += n;
      out += n;
      bytes -= n;
    }
    OPENSSL_cleanse(stream, sizeof stream);
    return true;
  }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx_;
  uint8_t counter_[16] = {};
};

// Deflate makes at most 1032 bytes of each byte of its stream (a 258-byte
// match in two bits): a larger claimed size cannot be the entry's.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Decrypts and inflates an encrypted raw deflate stream straight into `out`,
// which holds exactly `size` bytes; the stream must end there. One byte of
// room past the end tells a longer stream from one that ends exactly.
bool InflateSealed(CtrStream& ctr, const uint8_t* in, size_t inBytes, uint8_t* out, size_t size) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  uint8_t chunk[16 * 1024];
  uint8_t spare = 0;
  bool onSpare = size == 0;
  z.next_out = onSpare ? &spare : out;
  z.avail_out = onSpare ? 1 : static_cast<uInt>(size);
  size_t at = 0;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (z.avail_out == 0) {
      if (onSpare) break;  // more than `size` bytes
      z.next_out = &spare;
      z.avail_out = 1;
      onSpare = true;
    }
    if (z.avail_in == 0 && at < inBytes) {
      const size_t n = std::min(sizeof chunk, inBytes - at);
      if (!ctr.Apply(in + at, chunk, n)) break;
      at += n;
      z.next_in = chunk;
      z.avail_in = static_cast<uInt>(n);
    }
    rc = inflate(&z, Z_NO_FLUSH);
  }
  const bool ok = rc == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  OPENSSL_cleanse(chunk, sizeof chunk);
  return ok;
}

}  // namespace

// PBKDF2 with HMAC-SHA1. The two padded key blocks of the HMAC are hashed
// once and their states copied for each round: the library's own PBKDF2 sets
// up a fresh HMAC context on the heap for each of the thousands of rounds,
// which made it most of the time of reading an entry.
bool DeriveAesKeys(const std::string& password, const uint8_t salt[16], AesKeys& keys) {
  constexpr size_t kBlock = SHA_CBLOCK;
  constexpr size_t kDigest = SHA_DIGEST_LENGTH;
  uint8_t key[kBlock] = {};
  SHA_CTX inner;
  SHA_CTX outer;
  SHA_CTX round;
  bool ok = true;
  if (password.size() > kBlock) {
    ok = SHA1_Init(&round) == 1 && SHA1_Update(&round, password.data(), password.size()) == 1 &&
         SHA1_Final(key, &round) == 1;
  } else {
    std::memcpy(key, password.data(), password.size());
  }
  uint8_t pad[kBlock];
  for (size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
  ok = ok && SHA1_Init(&inner) == 1 && SHA1_Update(&inner, pad, kBlock) == 1;
  for (size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5C;
  ok = ok && SHA1_Init(&outer) == 1 && SHA1_Update(&outer, pad, kBlock) == 1;

  uint8_t derived[66];
  uint8_t u[kDigest];
  uint8_t t[kDigest];
  for (uint32_t block = 1, at = 0; ok && at < sizeof derived; ++block) {
    const uint8_t index[4] = {static_cast<uint8_t>(block >> 24), static_cast<uint8_t>(block >> 16),
                              static_cast<uint8_t>(block >> 8), static_cast<uint8_t>(block)};
    round = inner;
    ok = SHA1_Update(&round, salt, kSaltBytes) == 1 && SHA1_Update(&round, index, sizeof index) == 1 &&
         SHA1_Final(u, &round) == 1;
    round = outer;
    ok = ok && SHA1_Update(&round, u, kDigest) == 1 && SHA1_Final(u, &round) == 1;
    std::memcpy(t, u, kDigest);
    for (int r = 1; ok && r < kKdfIterations; ++r) {
      round = inner;
      ok = SHA1_Update(&round, u, kDigest) == 1 && SHA1_Final(u, &round) == 1;
      round = outer;
      ok = ok && SHA1_Update(&round, u, kDigest) == 1 && SHA1_Final(u, &round) == 1;
      for (size_t i = 0; i < kDigest; ++i) t[i] ^= u[i];
    }
    const size_t n = std::min(kDigest, sizeof derived - at);
    std::memcpy(derived + at, t, n);
    at += static_cast<uint32_t>(n);
  }
  if (ok) {
    std::memcpy(keys.encryption, derived, 32);
    std::memcpy(keys.authentication, derived + 32, 32);
    std::memcpy(keys.verifier, derived + 64, 2);
  }
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&round, sizeof round);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  OPENSSL_cleanse(derived, sizeof derived);
  return ok;
}

bool AesCtrCrypt(const uint8_t key[32], std::vector<uint8_t>& data) {
  if (data.empty()) return true;
  CtrStream ctr;
  return ctr.Init(key) && ctr.Apply(data.data(), data.data(), data.size());
}

bool DecodeAesEntry(const std::string& password, const std::vector<uint8_t>& stored, uint16_t method,
                    uint64_t size, uint32_t crc, ByteBuffer& out) {
  out = ByteBuffer{};
  if (stored.size() < kSaltBytes + 2 + kAuthBytes || (method != kMethodStore && method != kMethodDeflate) ||
      size > std::numeric_limits<uInt>::max() || stored.size() > std::numeric_limits<uInt>::max()) {
    return false;
  }
  const uint8_t* salt = stored.data();
  const uint8_t* verifier = salt + kSaltBytes;
  const uint8_t* body = verifier + 2;
  const size_t bodyBytes = stored.size() - kSaltBytes - 2 - kAuthBytes;
  const uint8_t* storedAuth = body + bodyBytes;
  // A size the data cannot give is refused before anything is made for it.
  if (method == kMethodStore ? size != bodyBytes : size / kMaxDeflateRatio > bodyBytes) return false;

  AesKeys keys{};
  uint8_t auth[EVP_MAX_MD_SIZE];
  CtrStream ctr;
  const bool ok = DeriveAesKeys(password, salt, keys) && CRYPTO_memcmp(keys.verifier, verifier, 2) == 0 &&
                  Hmac(EVP_sha1(), keys.authentication, sizeof keys.authentication, body, bodyBytes, auth) &&
                  CRYPTO_memcmp(auth, storedAuth, kAuthBytes) == 0 && ctr.Init(keys.encryption);
  OPENSSL_cleanse(&keys, sizeof keys);
  if (!ok) return false;

  // Made at its size and written once, never cleared first.
  ByteBuffer result{std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size)), static_cast<size_t>(size)};
  const bool decoded = method == kMethodStore
                           ? ctr.Apply(body, result.data.get(), bodyBytes)
                           : InflateSealed(ctr, body, bodyBytes, result.data.get(), result.size);
  if (!decoded ||
      (crc != 0 && crc32(crc32(0, nullptr, 0), result.data.get(), static_cast<uInt>(result.size)) != crc)) {
    return false;
  }
  out = std::move(result);
  return true;
}

bool EncodeAesZip(const std::vector<ZipEntry>& entries, const std::string& password,
                  std::vector<uint8_t>& out) {
  out.clear();
  std::vector<uint8_t> central;
  for (const ZipEntry& entry : entries) {
    if (entry.name.size() > 0xFFFF || entry.bytes.size() > std::numeric_limits<uint32_t>::max() / 2) {
      out.clear();
      return false;
    }
    std::vector<uint8_t> body;
    if (!Compress(entry.bytes, body)) {
      out.clear();
      return false;
    }

    // Salt: HMAC of name and contents under the password.
    std::vector<uint8_t> saltInput(entry.name.begin(), entry.name.end());
    saltInput.push_back(0);
    saltInput.insert(saltInput.end(), entry.bytes.begin(), entry.bytes.end());
    uint8_t saltDigest[EVP_MAX_MD_SIZE];
    AesKeys keys{};
    uint8_t auth[EVP_MAX_MD_SIZE];
    if (!Hmac(EVP_sha256(), password.data(), password.size(), saltInput, saltDigest) ||
        !DeriveAesKeys(password, saltDigest, keys) || !AesCtrCrypt(keys.encryption, body) ||
        !Hmac(EVP_sha1(), keys.authentication, sizeof keys.authentication, body, auth)) {
      OPENSSL_cleanse(&keys, sizeof keys);
      out.clear();
      return false;
    }
    uint8_t verifier[2];
    std::memcpy(verifier, keys.verifier, 2);
    OPENSSL_cleanse(&keys, sizeof keys);

    const std::vector<uint8_t> extra = AesExtraField(kMethodDeflate);
    const auto stored = static_cast<uint32_t>(kSaltBytes + 2 + body.size() + kAuthBytes);
    const auto size = static_cast<uint32_t>(entry.bytes.size());
    const auto offset = static_cast<uint32_t>(out.size());
    if (out.size() > std::numeric_limits<uint32_t>::max() - stored) {
      out.clear();
      return false;
    }

    // Local header. AE-1 keeps the CRC of the plain data (libzip checks it
    // at the end of every read), besides the HMAC over the encrypted data.
    const auto crc = static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), entry.bytes.data(), static_cast<uInt>(entry.bytes.size())));
    Put32(out, 0x04034b50);
    Put16(out, kVersionNeeded);
    Put16(out, kFlagEncrypted);
    Put16(out, kMethodAes);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, stored);
    Put32(out, size);
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, static_cast<uint32_t>(extra.size()));
    PutBytes(out, entry.name.data(), entry.name.size());
    PutBytes(out, extra.data(), extra.size());
    PutBytes(out, saltDigest, kSaltBytes);
    PutBytes(out, verifier, 2);
    PutBytes(out, body.data(), body.size());
    PutBytes(out, auth, kAuthBytes);

    Put32(central, 0x02014b50);
    Put16(central, kVersionNeeded);  // made by: MS-DOS attributes, version 5.1
    Put16(central, kVersionNeeded);
    Put16(central, kFlagEncrypted);
    Put16(central, kMethodAes);
    Put16(central, kDosTime);
    Put16(central, kDosDate);
    Put32(central, crc);
    Put32(central, stored);
    Put32(central, size);
    Put16(central, static_cast<uint32_t>(entry.name.size()));
    Put16(central, static_cast<uint32_t>(extra.size()));
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    PutBytes(central, entry.name.data(), entry.name.size());
    PutBytes(central, extra.data(), extra.size());
  }
  if (entries.size() > 0xFFFF) {
    out.clear();
    return false;
  }
  const auto centralOffset = static_cast<uint32_t>(out.size());
  PutBytes(out, central.data(), central.size());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return true;
}

}  // namespace plat
