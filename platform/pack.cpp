#include "platform/pack.h"
#include "platform/zip_aes.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace plat {
namespace {

// Open archive handles are kept for reuse, so a manager costs no file
// handle while it is idle and each open does not parse the directory
// again. A handle is lent to one manager at a time (libzip handles are not
// thread-safe) and dropped when the archive file has changed on disk.
struct ArchiveHandle {
  zip_t* zip = nullptr;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

FileIdentity Identify(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim;
  return id;
}

bool SameFile(const ArchiveHandle& h, const FileIdentity& id) {
  return h.device == id.device && h.inode == id.inode && h.size == id.size &&
         h.modified.tv_sec == id.modified.tv_sec && h.modified.tv_nsec == id.modified.tv_nsec;
}

class ArchivePool {
 public:
  ArchiveHandle Borrow(const std::string& path) {
    const FileIdentity id = Identify(path);
    if (!id.exists) return {};
    {
      std::lock_guard lock(mutex_);
      auto it = idle_.find(path);
      if (it != idle_.end()) {
        auto& handles = it->second;
        while (!handles.empty()) {
          ArchiveHandle h = handles.back();
          handles.pop_back();
          if (SameFile(h, id)) return h;
          zip_discard(h.zip);
        }
      }
    }
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) return {};
    return ArchiveHandle{zip, id.device, id.inode, id.size, id.modified};
  }

  // A handle holds the archive's whole directory (most of a megabyte for
  // the game's pack): a few are kept for the next reads, the rest closed.
  // As many are kept as a load reads with at once (up to four reader
  // threads and the thread that makes the textures): with fewer, readers
  // that return theirs together close some, and the next reads parse the
  // directory again.
  void Return(const std::string& path, ArchiveHandle h) {
    if (!h.zip) return;
    {
      std::lock_guard lock(mutex_);
      auto& handles = idle_[path];
      if (handles.size() < kIdleHandles) {
        handles.push_back(h);
        return;
      }
    }
    zip_discard(h.zip);
  }

  void CloseAll() {
    std::lock_guard lock(mutex_);
    for (auto& [path, handles] : idle_) {
      for (ArchiveHandle& h : handles) zip_discard(h.zip);
    }
    idle_.clear();
  }

 private:
  static constexpr std::size_t kIdleHandles = 5;
  std::mutex mutex_;
  std::unordered_map<std::string, std::vector<ArchiveHandle>> idle_;
};

// Never destroyed: a loader thread may still read while the program exits.
ArchivePool& Pool() {
  static ArchivePool* pool = new ArchivePool;
  return *pool;
}

std::string TrimSlashes(const char* text) {
  std::string s = text ? text : "";
  std::replace(s.begin(), s.end(), '\\', '/');
  const size_t first = s.find_first_not_of('/');
  if (first == std::string::npos) return {};
  const size_t last = s.find_last_not_of('/');
  return s.substr(first, last - first + 1);
}

// Reads up to `size` bytes of an open entry into `data`; false when it
// gives fewer. Grows with what actually comes out, so a damaged directory
// claiming a huge size cannot make us allocate it up front.
bool ReadExactly(zip_file_t* file, zip_uint64_t size, std::vector<uint8_t>& data) {
  constexpr zip_uint64_t kChunk = 1u << 16;
  data.clear();
  data.reserve(static_cast<size_t>(std::min<zip_uint64_t>(size, 16u << 20)));
  while (data.size() < size) {
    const size_t at = data.size();
    const zip_uint64_t want = std::min<zip_uint64_t>(kChunk, size - at);
    data.resize(at + static_cast<size_t>(want));
    const zip_int64_t n = zip_fread(file, data.data() + at, want);
    if (n <= 0) return false;
    data.resize(at + static_cast<size_t>(n));
  }
  return true;
}

// An AES-256 entry is decoded here rather than by libzip, which checks the
// CRC field even of AE-2 entries (written by most zip tools), where it is 0,
// and so reports every such entry as damaged. Its stored bytes are taken as
// they are, exactly their size and never past the end (where libzip would
// check that CRC again, over the encrypted bytes of a stored entry).
ByteBuffer ReadAesEntry(zip_t* zip, zip_uint64_t index, const zip_stat_t& st, const std::string& password) {
  constexpr zip_uint64_t kValid = ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
  if ((st.valid & kValid) != kValid || st.comp_size > std::numeric_limits<uint32_t>::max()) return {};
  zip_file_t* file = zip_fopen_index(zip, index, ZIP_FL_COMPRESSED | ZIP_FL_ENCRYPTED);
  if (!file) return {};
  std::vector<uint8_t> stored;
  const bool read = ReadExactly(file, st.comp_size, stored);
  zip_fclose(file);
  ByteBuffer data;
  // libzip drops the CRC of small AE-2 entries: nothing to check then.
  const uint32_t crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
  if (!read || !DecodeAesEntry(password, stored, st.comp_method, st.size, crc, data)) return {};
  return data;
}

// Reads a whole entry; empty on any failure (wrong password, damaged data).
ByteBuffer ReadEntryAt(zip_t* zip, zip_int64_t index, const std::string& password) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0) return {};
  if (!(st.valid & ZIP_STAT_SIZE) || st.size == 0 || st.size > std::numeric_limits<uint32_t>::max()) {
    return {};
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_AES_256) {
    return ReadAesEntry(zip, static_cast<zip_uint64_t>(index), st, password);
  }
  // libzip (1.7) leaks the entry's view of the archive, and with it the
  // archive's file, when it refuses to open an entry encrypted in a way it
  // does not know (a damaged directory says so easily): refused here first.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && zip_encryption_method_supported(st.encryption_method, 0) == 0) {
    return {};
  }

  zip_file_t* file = zip_fopen_index_encrypted(zip, static_cast<zip_uint64_t>(index), 0,
                                               password.empty() ? nullptr : password.c_str());
  if (!file) return {};
  std::vector<uint8_t> data;
  bool ok = ReadExactly(file, st.size, data);
  // Reading on to the end makes libzip check the entry's checksum.
  if (ok) {
    uint8_t extra = 0;
    ok = zip_fread(file, &extra, 1) == 0;
  }
  if (zip_fclose(file) != 0) ok = false;
  if (!ok) return {};
  ByteBuffer whole{std::make_unique_for_overwrite<uint8_t[]>(data.size()), data.size()};
  std::memcpy(whole.data.get(), data.data(), data.size());
  return whole;
}

ByteBuffer ReadEntry(zip_t* zip, const std::string& entry, const std::string& password) {
  zip_int64_t index = zip_name_locate(zip, entry.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) index = zip_name_locate(zip, entry.c_str(), ZIP_FL_ENC_RAW | ZIP_FL_NOCASE);
  if (index < 0) return {};
  return ReadEntryAt(zip, index, password);
}

// The first entry that holds data reads with the password.
bool FirstEntryReads(zip_t* zip, const std::string& password) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) return false;
    if (!(st.valid & ZIP_STAT_SIZE) || st.size == 0) continue;
    return ReadEntryAt(zip, i, password).size != 0;
  }
  return false;
}

}  // namespace

// ---- PackFile ----

PackFile::PackFile(ByteBuffer data) : data_(std::move(data)) {}

uint32_t PackFile::GetSize() const { return static_cast<uint32_t>(data_.size); }

uint32_t PackFile::Read(void* buffer, uint32_t bytes) const {
  const uint32_t n = std::min<uint32_t>(bytes, GetSize());
  if (n > 0 && buffer) std::memcpy(buffer, data_.data.get(), n);
  return buffer ? n : 0;
}

ByteBuffer PackFile::TakeBytes() { return std::exchange(data_, ByteBuffer{}); }

void PackFile::AddRef() { refs_.fetch_add(1); }

void PackFile::Release() {
  if (refs_.fetch_sub(1) == 1) delete this;
}

// ---- PackFileManager ----

struct PackFileManager::Impl {
  std::mutex mutex;
  std::string archivePath;
  std::string password;
  std::string folder;

  ~Impl() {
    // Do not leave the password lying in freed memory.
    std::fill(password.begin(), password.end(), '\0');
  }
};

PackFileManager::PackFileManager() : impl_(std::make_unique<Impl>()) {}
PackFileManager::~PackFileManager() = default;

void PackFileManager::SetRootPath(int /*priority*/, const char* rootName, const char* password) {
  std::lock_guard lock(impl_->mutex);
  impl_->archivePath = PackArchivePath(rootName);
  std::fill(impl_->password.begin(), impl_->password.end(), '\0');
  impl_->password = password ? password : "";
}

void PackFileManager::SetCurrentPath(const char* folder) {
  std::lock_guard lock(impl_->mutex);
  impl_->folder = TrimSlashes(folder);
}

PackFile* PackFileManager::OpenFile(const char* name) {
  std::lock_guard lock(impl_->mutex);
  ByteBuffer data;
  if (!impl_->archivePath.empty() && name && *name) {
    ArchiveHandle h = Pool().Borrow(impl_->archivePath);
    if (h.zip) {
      data = ReadEntry(h.zip, PackEntryName(impl_->folder.c_str(), name), impl_->password);
      Pool().Return(impl_->archivePath, h);
    }
  }
  return new PackFile(std::move(data));
}

bool PackFileManager::RootReadable() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->archivePath.empty()) return false;
  ArchiveHandle h = Pool().Borrow(impl_->archivePath);
  if (!h.zip) return false;
  const bool readable = FirstEntryReads(h.zip, impl_->password);
  Pool().Return(impl_->archivePath, h);
  return readable;
}

void PackFileManager::AddRef() { refs_.fetch_add(1); }

void PackFileManager::Release() {
  if (refs_.fetch_sub(1) == 1) delete this;
}

// ---- PackCore ----

PackCore::~PackCore() {
  if (manager_) manager_->Release();
}

PackFileManager* PackCore::CreateFileManager() { return new PackFileManager(); }

void PackCore::SetFileManager(PackFileManager* manager) {
  if (manager) manager->AddRef();
  if (manager_) manager_->Release();
  manager_ = manager;
}

PackFileManager* PackCore::GetFileManager() const { return manager_; }

void PackCore::AddRef() { refs_.fetch_add(1); }

void PackCore::Release() {
  if (refs_.fetch_sub(1) == 1) delete this;
}

PackCore* CreatePackCore() { return new PackCore(); }

void FinalizePack() { Pool().CloseAll(); }

std::string PackArchivePath(const char* rootName) {
  std::string root = rootName ? rootName : "";
  if (root.empty()) return {};
  return root + ".pak";
}

std::string PackEntryName(const char* folder, const char* name) {
  const std::string f = TrimSlashes(folder);
  const std::string n = TrimSlashes(name);
  return f.empty() ? n : f + "/" + n;
}

// ---- PackWriter ----

PackWriter::PackWriter(std::string path, std::string password)
    : path_(std::move(path)), password_(std::move(password)) {}

PackWriter::~PackWriter() { std::fill(password_.begin(), password_.end(), '\0'); }

void PackWriter::Add(const std::string& name, std::vector<uint8_t> bytes) {
  const std::string entry = TrimSlashes(name.c_str());
  for (auto& e : entries_) {
    if (e.first == entry) {
      e.second = std::move(bytes);
      return;
    }
  }
  entries_.emplace_back(entry, std::move(bytes));
}

bool PackWriter::Finish() {
  std::vector<ZipEntry> entries;
  entries.reserve(entries_.size());
  for (const auto& [name, bytes] : entries_) entries.push_back(ZipEntry{name, bytes});
  std::vector<uint8_t> archive;
  if (!EncodeAesZip(entries, password_, archive)) return false;
  // Written beside the target and renamed over it, so a reader never sees a
  // half-written pack.
  const std::string temp = path_ + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(archive.data(), 1, archive.size(), f) == archive.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace plat
