// Tests that run the game flow write the save files into the current
// folder: they run in a scratch folder of their own, removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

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
    if (!dir_.empty()) {
      const std::string rm = "rm -rf '" + dir_ + "'";
      if (std::system(rm.c_str()) != 0) return;
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool Entered() const { return entered_; }

 private:
  std::string dir_;
  std::string old_;
  bool entered_ = false;
};
