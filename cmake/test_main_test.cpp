// The test programs' own main: an exit() in the middle of a test fails the
// program, while a death test's child still ends with the code it chose.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/test_files.h"

namespace {

// Set in the copy of this program that plays the test which calls exit().
constexpr const char* kExitingChild = "QUINTARA_EXIT_INSIDE_A_TEST";

TEST(TestProgram, AnExitInsideATestIsAFailure) {
  if (std::getenv(kExitingChild) != nullptr) std::exit(0);  // game code ending the program
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  const std::string output = "exit_inside_a_test.txt";
  setenv(kExitingChild, "1", 1);
  const int status = plat::test::RunProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                             "--gtest_filter=TestProgram.AnExitInsideATestIsAFailure"},
                                            output);
  unsetenv(kExitingChild);
  const plat::test::Bytes bytes = plat::test::ReadFileBytes(output);
  const std::string said(bytes.begin(), bytes.end());
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(said.find("TestProgram.AnExitInsideATestIsAFailure: the program was ended by exit() "
                      "before the test finished"),
            std::string::npos)
      << said;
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

}  // namespace
