// Entry point of every test program: the tests run headless wherever they
// are started from (ctest, a debugger, the shell).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// The leak suppressions and the options every program shares are in
// sanitizer_options.cpp.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

namespace {

pid_t g_testProgram = 0;

// Code that calls exit() while a test runs (game code ending the program on
// a missing file, say) would leave a test that never finished with the
// exit code 0 of a pass. Death tests end their child on purpose: a forked
// child has another process id, a re-started one runs with the death-test
// flag.
void FailAnExitInsideATest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr || getpid() != g_testProgram) return;
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
  std::fprintf(stderr, "\n%s.%s: the program was ended by exit() before the test finished\n",
               test->test_suite_name(), test->name());
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // An explicit setting from outside wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QUINTARA_SOURCE_DIR", QUINTARA_SOURCE_DIR, 0);
  setenv("QUINTARA_BINARY_DIR", QUINTARA_BINARY_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  g_testProgram = getpid();
  std::atexit(FailAnExitInsideATest);
  return RUN_ALL_TESTS();
}
