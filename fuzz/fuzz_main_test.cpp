// The fuzz driver's usage: asked for, it is the answer (on standard output,
// with success); a call the driver cannot follow gets it on standard error
// with a failure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_files.h"

extern char** environ;

namespace {

constexpr int kFuzzEndsWithinSeconds = 60;

std::vector<std::string> FuzzEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return environment;
}

TEST(FuzzDriver, HelpPrintsTheUsageAndAWrongCallFails) {
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  struct Case {
    std::vector<std::string> args;
    int code;
    bool usageOnOut;  // else on standard error
  } const cases[] = {
      {{"--help"}, 0, true},
      {{"-h"}, 0, true},
      {{"replay", "--help"}, 0, true},
      {{}, 2, false},
      {{"replay", "--no-such-option"}, 2, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{QUINTARA_FUZZ_PROGRAM};
    std::string call = "fuzz";
    for (const std::string& a : c.args) {
      args.push_back(a);
      call += " " + a;
    }
    SCOPED_TRACE(call);
    const plat::test::ProgramEnd end = plat::test::RunProgramWithin(args, FuzzEnvironment(), kFuzzEndsWithinSeconds);
    ASSERT_FALSE(end.overran);
    ASSERT_TRUE(end.status != -1 && WIFEXITED(end.status)) << end.status;
    EXPECT_EQ(WEXITSTATUS(end.status), c.code) << end.out << end.err;
    const std::string& usage = c.usageOnOut ? end.out : end.err;
    const std::string& other = c.usageOnOut ? end.err : end.out;
    EXPECT_EQ(usage.rfind("usage: fuzz FORMAT", 0), 0u) << usage;
    EXPECT_NE(usage.find("fuzz --list"), std::string::npos) << usage;
    EXPECT_EQ(other.find("usage:"), std::string::npos) << other;
  }
  // Nothing was fuzzed: no input kept.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
