// Test support: a private working folder for tests that write files under
// the current folder (./system, ./Replay), whole files as bytes, and other
// programs run to their end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/save_file.h"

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

inline constexpr const char* kFileWhoseReadFails = "/proc/self/mem";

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

// Runs a program (args[0], a path) with this program's environment and
// waits for it: its wait status, or -1 when it could not start. With
// `output` given, its standard output and error go to that file.
inline int RunProgram(std::vector<std::string> args, const std::string& output = "") {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t child = 0;
  int status = -1;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
      waitpid(child, &status, 0) != child) {
    status = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

// A display name (":99") no X server holds: neither its lock file nor its
// socket is there. Empty when every number tried is taken.
inline std::string DisplayWithoutServer() {
  for (int n = 99; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    std::error_code error;
    if (!std::filesystem::exists("/tmp/.X" + number + "-lock", error) &&
        !std::filesystem::exists("/tmp/.X11-unix/X" + number, error)) {
      return ":" + number;
    }
  }
  return {};
}

// Where RunProgramWithin keeps what the program writes, in the current folder.
inline constexpr char kProgramOutFile[] = "program-out.txt";
inline constexpr char kProgramErrFile[] = "program-err.txt";

// How a program run by RunProgramWithin ended.
struct ProgramEnd {
  int status = -1;       // its wait status; -1 when it could not start
  bool overran = false;  // still running at the limit: it was killed
  std::string out;       // its standard output
  std::string err;       // its standard error
};

// Runs a program (args[0], a path) with exactly `environment` ("NAME=value"
// each), its output and error kept apart (in files of the current folder).
// One still running after `limitSeconds` is killed and marked: a program
// that should end at once but runs on fails its test instead of holding it.
// While it runs, `meanwhile` (when given) is called with its process id
// every 50 ms: to make it quit, say, once it is ready.
inline ProgramEnd RunProgramWithin(std::vector<std::string> args, std::vector<std::string> environment,
                                   int limitSeconds, const std::function<void(pid_t)>& meanwhile = {}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, kProgramOutFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, kProgramErrFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ProgramEnd end;
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    for (int waited = 0;; waited += 50) {
      const pid_t done = waitpid(child, &end.status, WNOHANG);
      if (done == child) break;
      if (done < 0) {
        end.status = -1;
        break;
      }
      if (waited >= limitSeconds * 1000) {
        end.overran = true;
        kill(child, SIGKILL);
        waitpid(child, &end.status, 0);
        break;
      }
      if (meanwhile) meanwhile(child);
      usleep(50 * 1000);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  for (auto [path, text] : {std::pair{kProgramOutFile, &end.out}, std::pair{kProgramErrFile, &end.err}}) {
    const Bytes bytes = ReadFileBytes(path);
    text->assign(bytes.begin(), bytes.end());
    std::remove(path);
  }
  return end;
}

// What the program that RunProgramWithin runs has written to its standard
// error so far: for `meanwhile`, to act once it has said something.
inline std::string ProgramErrSoFar() {
  const Bytes bytes = ReadFileBytes(kProgramErrFile);
  return std::string(bytes.begin(), bytes.end());
}

// How many write system calls this thread has made so far, as the kernel
// counts them (its I/O accounting); -1 where it keeps no such count.
inline long long WriteCallsSoFar() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "syscw:") return value;
  }
  return -1;
}

// Lays out a game folder at `dest` from the build the tests belong to, the
// way the players get one (scripts/game-folder); false when that fails.
inline bool LayOutGameFolder(const std::string& dest) {
  const char* source = std::getenv("QUINTARA_SOURCE_DIR");
  const char* build = std::getenv("QUINTARA_BINARY_DIR");
  if (source == nullptr || build == nullptr) return false;
  const int status = RunProgram({std::string(source) + "/scripts/game-folder", build, dest});
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Makes `path` (and its folder) a name that opens as a regular file but
// whose read fails with an I/O error, as a bad sector's does: a link to the
// reading program's own memory, whose address 0 the kernel refuses to read.
// False when it cannot be made or does not fail so.
inline bool MakeFileWhoseReadFails(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::filesystem::create_symlink(kFileWhoseReadFails, path, error);
  if (error || !std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char byte = 0;
  const bool fails = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file) != 0;
  std::fclose(file);
  return fails;
}

// Whether `path` is still the link MakeFileWhoseReadFails made: no save has
// been put in its place.
inline bool IsFileWhoseReadFails(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error) == kFileWhoseReadFails;
}

// Stores a little-endian 32-bit value at `at`.
inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace plat::test
