// Test support for the tests that start the built game and settings
// program: the environment they get, a game folder to play from, and
// whether the game's one-copy lock is free.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/single_instance.h"
#include "platform/test_files.h"

extern char** environ;

namespace program_test {

// This program's environment without a display, a video driver, a runtime
// folder or GTK modules of its own (the test programs name the offscreen
// driver), then `set` ("NAME=value" each).
inline std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& set) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "XDG_RUNTIME_DIR" ||
        name == "GTK_MODULES") {
      continue;
    }
    environment.push_back(text);
  }
  environment.insert(environment.end(), set.begin(), set.end());
  return environment;
}

// Holds the game's one-copy lock in `runtime`, as a running copy does,
// for as long as it lives.
inline std::unique_ptr<plat::SingleInstance> HoldGameLock(const std::string& runtime) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto instance = std::make_unique<plat::SingleInstance>("STGPartClass");
  if (old != nullptr) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  return instance;
}

// Whether a copy of the game starting now would be the first. (A copy that
// runs is asked to show itself.)
inline bool GameLockFree(const std::string& runtime) { return HoldGameLock(runtime)->IsFirst(); }

// The pack of the build these tests belong to (it may not be built).
inline std::filesystem::path BuiltPack() {
  const char* build = std::getenv("QUINTARA_BINARY_DIR");
  return std::filesystem::path(build != nullptr ? build : ".") / "data.pak";
}

// A game folder in the current folder that the game would play from: the
// built pack (when there is one) and settings that skip the start-up
// dialog, so that nothing but the window stands between the game and its
// main loop; and a folder of its own for the one-copy lock.
struct GameFolder {
  std::string runtime;         // for XDG_RUNTIME_DIR
  plat::test::Bytes settings;  // system/environment.bin as written
};

inline GameFolder LayOutGameFolderHere() {
  namespace fs = std::filesystem;
  GameFolder folder;
  folder.runtime = (fs::current_path() / "runtime").string();
  mkdir(folder.runtime.c_str(), 0700);
  if (fs::exists(BuiltPack())) fs::create_symlink(BuiltPack(), "data.pak");
  folder.settings.assign(44, 0);
  plat::test::PutLe32(folder.settings, 0, 32);  // colour depth
  plat::test::PutLe32(folder.settings, 20, 1);  // windowed; no dialog at start
  plat::test::WriteFileBytes("system/environment.bin", folder.settings);
  return folder;
}

}  // namespace program_test
