// Test support: a private working folder for tests that write files under
// the current folder (./system, ./Replay), and whole files as bytes.
#pragma once

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace plat::test {

// Enters a fresh folder under the temporary folder for its lifetime, then
// goes back and removes it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    old_ = std::filesystem::current_path(error);
    std::string pattern = (std::filesystem::temp_directory_path(error) / "quintara-test-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::filesystem::current_path(dir_, error);
    entered_ = !error;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (entered_) std::filesystem::current_path(old_, ignored);
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool Entered() const { return entered_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
  bool entered_ = false;
};

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file's folder when missing.
inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lays out a game folder at `dest` from the build the tests belong to, the
// way the players get one (scripts/game-folder); false when that fails.
inline bool LayOutGameFolder(const std::string& dest) {
  const char* source = std::getenv("QUINTARA_SOURCE_DIR");
  const char* build = std::getenv("QUINTARA_BINARY_DIR");
  if (source == nullptr || build == nullptr) return false;
  std::string script = std::string(source) + "/scripts/game-folder";
  std::string buildArg = build;
  std::string destArg = dest;
  char* argv[] = {script.data(), buildArg.data(), destArg.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, script.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Stores a little-endian 32-bit value at `at`.
inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace plat::test
