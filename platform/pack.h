// The pack: all game data in one password-protected archive.
//
// Shaped after the engine operations the game calls: take a core, obtain a
// file manager and install it, set the root (priority, name, password), set
// the current folder, open a file, take its size, read it whole, release.
//
// Root "data" is the archive "data.pak" in the game folder (the current
// directory); a root name with a directory part ("/tmp/x/data") reads
// "/tmp/x/data.pak". Inside, a file of folder "gadget/stg" named "a.dds" is
// the entry "gadget/stg/a.dds", AES-256 encrypted with the password (in the
// AE-1 form the pack tool writes, or the AE-2 form of standard zip tools,
// stored or deflated). A name is looked up exactly first, then ignoring
// ASCII case.
//
// Nothing here fails loudly: a missing archive, folder or file, a wrong
// password or damaged data all give a file object of size 0 that reads
// nothing. OpenFile never returns null.
//
// A core and its managers are for one thread; other threads take their own
// (each manager keeps its own folder; archive handles are never shared by
// two threads at once). The password is never printed or logged, and is
// kept no longer than the manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/zip_aes.h"

namespace plat {

class PackFile {
 public:
  // Size in bytes; 0 for a file that could not be read.
  uint32_t GetSize() const;
  // Copies min(size, bytes) bytes of the file into `buffer`; returns the
  // count copied.
  uint32_t Read(void* buffer, uint32_t bytes) const;
  // Hands the whole file over instead of copying it, for a reader that
  // would copy all of it and release the file at once; the file is empty
  // (size 0) afterwards.
  ByteBuffer TakeBytes();
  void AddRef();
  void Release();

  explicit PackFile(ByteBuffer data);

 private:
  ~PackFile() = default;
  ByteBuffer data_;
  std::atomic<int> refs_{1};
};

class PackFileManager {
 public:
  // Opens the root's archive; replaces any root set before. Only one root
  // is kept; priority is accepted for shape and otherwise unused.
  void SetRootPath(int priority, const char* rootName, const char* password);
  // Folder inside the archive ("a/b"); "" or "/" is the top.
  void SetCurrentPath(const char* folder);
  // Opens `name` of the current folder (never null; see above).
  PackFile* OpenFile(const char* name);
  // True when the root's archive opens and its first entry that holds data
  // reads with the password: the pack is there, its directory is whole and
  // the password is the one it was made with.
  bool RootReadable();
  void AddRef();
  void Release();

  PackFileManager();

 private:
  ~PackFileManager();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<int> refs_{1};
};

class PackCore {
 public:
  // A fresh file manager (the caller owns one reference).
  PackFileManager* CreateFileManager();
  // Installs `manager` as the core's own (the core holds a reference).
  void SetFileManager(PackFileManager* manager);
  PackFileManager* GetFileManager() const;
  void AddRef();
  void Release();

  PackCore() = default;

 private:
  ~PackCore();
  PackFileManager* manager_ = nullptr;
  std::atomic<int> refs_{1};
};

// A new core (one reference, released with Release).
PackCore* CreatePackCore();
// Ends the pack engine; cores and managers still held stay usable.
void FinalizePack();

// Archive path of a root name: "<root>.pak".
std::string PackArchivePath(const char* rootName);
// Entry name of a file in a folder: "folder/name" ("name" at the top).
std::string PackEntryName(const char* folder, const char* name);

// Writes a pack: each entry AES-256 encrypted and deflated, stored with a
// fixed time stamp, in the order added (the pack tool and the reader agree
// on names and encryption here). The archive is written by Finish; the same
// entries and password always give the same bytes.
class PackWriter {
 public:
  PackWriter(std::string path, std::string password);
  ~PackWriter();
  PackWriter(const PackWriter&) = delete;
  PackWriter& operator=(const PackWriter&) = delete;

  // Adds (or replaces) entry `name` ("folder/file") with these bytes.
  void Add(const std::string& name, std::vector<uint8_t> bytes);
  // Writes the archive; false when it could not be written.
  bool Finish();

 private:
  std::string path_;
  std::string password_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries_;
};

}  // namespace plat
