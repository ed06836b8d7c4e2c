// Tests that run the game flow write the save files into the current
// folder: they run in a scratch folder of their own, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/quintara-flow-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return;
    old_ = cwd;
    dir_ = pattern;
    entered_ = chdir(dir_.c_str()) == 0;
  }
  ~ScratchFolder() {
    if (entered_ && chdir(old_.c_str()) != 0) return;
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool Entered() const { return entered_; }

 private:
  std::string dir_;
  std::string old_;
  bool entered_ = false;
};
