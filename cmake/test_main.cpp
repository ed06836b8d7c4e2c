// Entry point of every test program: the tests run headless wherever they
// are started from (ctest, a debugger, the shell), with the sanitizers told
// which leaks belong to system libraries rather than to us.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lsan_suppressions.h"

extern "C" const char* __lsan_default_suppressions() { return kLsanSuppressions; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv) {
  // An explicit setting from outside wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QUINTARA_SOURCE_DIR", QUINTARA_SOURCE_DIR, 0);
  setenv("QUINTARA_BINARY_DIR", QUINTARA_BINARY_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
