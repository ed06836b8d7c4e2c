// The test programs' own main: an exit() in the middle of a test fails the
// program, a death test's child still ends with the code it chose, and the
// leak check at the end survives the program's thread-local blocks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace {

// Set in the copy of this program that plays a test's other side.
constexpr const char* kChild = "QUINTARA_TEST_MAIN_CHILD";

struct Ended {
  int status = -1;
  std::string said;  // standard output and error
};

// Runs this program again on one test, as that test's child.
Ended RunAsChild(const std::string& test) {
  plat::test::ScratchFolder scratch;
  Ended ended;
  if (!scratch.Entered()) return ended;
  setenv(kChild, "1", 1);
  ended.status = plat::test::RunProgram(
      {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + test}, "said.txt");
  unsetenv(kChild);
  const plat::test::Bytes bytes = plat::test::ReadFileBytes("said.txt");
  ended.said.assign(bytes.begin(), bytes.end());
  return ended;
}

bool IsChild() { return std::getenv(kChild) != nullptr; }

TEST(TestProgram, AnExitInsideATestIsAFailure) {
  if (IsChild()) std::exit(0);  // game code ending the program
  const Ended ended = RunAsChild("TestProgram.AnExitInsideATestIsAFailure");
  ASSERT_TRUE(ended.status != -1 && WIFEXITED(ended.status)) << ended.status;
  EXPECT_EQ(WEXITSTATUS(ended.status), 1);
  EXPECT_NE(ended.said.find("TestProgram.AnExitInsideATestIsAFailure: the program was ended by "
                            "exit() before the test finished"),
            std::string::npos)
      << ended.said;
}

TEST(TestProgramDeathTest, ADeathTestsChildEndsWithItsOwnCode) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  for (const char* s : {"fast", "threadsafe"}) {
    SCOPED_TRACE(s);
    GTEST_FLAG_SET(death_test_style, s);
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(5), ::testing::ExitedWithCode(5), "");
  }
  GTEST_FLAG_SET(death_test_style, style);
}

// The sanitizer's heap hands out blocks of this size 48 bytes apart, each 16
// bytes after its chunk's start; the child steers it so that the module's
// thread-local block (24 bytes) starts 16 bytes into a page, and then ends
// normally, so that the leak check runs.
TEST(TestProgram, TheLeakCheckAtTheEndSurvivesAThreadLocalBlockSixteenBytesIntoAPage) {
  if (IsChild()) {
    void* module = dlopen(QUINTARA_DYNAMIC_TLS_MODULE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto touch = reinterpret_cast<char* (*)()>(dlsym(module, "TouchDynamicTls"));
    ASSERT_NE(touch, nullptr);
    std::vector<void*> blocks;
    blocks.reserve(100000);
    while (blocks.size() < blocks.capacity()) {
      blocks.push_back(std::malloc(24));
      if ((reinterpret_cast<std::uintptr_t>(blocks.back()) + 48) % 4096 == 16) break;
    }
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(touch());
    for (void* b : blocks) std::free(b);
    std::printf("thread-local block %#zx into its page\n", static_cast<std::size_t>(block % 4096));
    return;
  }
  const Ended ended =
      RunAsChild("TestProgram.TheLeakCheckAtTheEndSurvivesAThreadLocalBlockSixteenBytesIntoAPage");
  ASSERT_TRUE(ended.status != -1 && WIFEXITED(ended.status)) << ended.status;
  EXPECT_EQ(WEXITSTATUS(ended.status), 0) << ended.said;
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_NE(ended.said.find("thread-local block 0x10 into its page"), std::string::npos) << ended.said;
#endif
}

}  // namespace
