// Pack access for the game: every asset is read from the one pack through
// a file manager of its own per reader, so loader threads and the main
// thread keep their folders apart.
//
// A read site: open a session (core, file manager, root with the pack
// password), set a folder, read files whole, close the session. The
// password is a build setting of the game; it is never shown or logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pack.h"

// The bytes of one file. Empty (null, size 0) when the file is missing.
struct PackBlob {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;
  bool Empty() const { return size == 0; }
};

// Steps 1 to 3 of a read site: a fresh core, a file manager installed in
// it and the root set. The session gives both back when it ends.
class PackSession {
 public:
  PackSession();
  ~PackSession();
  PackSession(const PackSession&) = delete;
  PackSession& operator=(const PackSession&) = delete;

  plat::PackFileManager* Manager() const { return manager_; }
  void SetFolder(const char* folder);

 private:
  plat::PackCore* core_ = nullptr;
  plat::PackFileManager* manager_ = nullptr;
};

// Step 4: opens `name` in the manager's current folder, reads it whole and
// releases the file. A missing file gives an empty blob, never a crash.
PackBlob ReadPackFile(plat::PackFileManager* manager, const char* name);
// Folder and file in one call, on a session of its own.
PackBlob ReadPackFile(const char* folder, const char* name);
// The same for the sound manager (its file reader): false when the file is
// missing or empty.
bool ReadSoundFile(const char* folder, const char* name, std::vector<std::uint8_t>* out);

// The pack's root name: "data" (the archive data.pak in the game folder).
// Tests point it elsewhere ("/tmp/x/data" reads /tmp/x/data.pak).
void SetPackRootName(const std::string& root);
std::string PackRootName();
// Tests that write their own pack give its password here; an empty one
// goes back to the build setting.
void SetPackPassword(const std::string& password);

// Start-up's check: the pack opens and reads with the password.
bool PackReadable();

// Shutdown: takes a core and a manager once more, releases them and ends
// the pack engine.
void ShutdownPackEngine();
