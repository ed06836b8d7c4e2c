// What the programs built from the game's code carry, as `nm` lists it.
// The game and setup, the programs a player gets, carry only what they
// reach: the seams that only the tests, the benchmarks and the tools act
// through (a fake clock, the catcher of message boxes, the device's
// simulated loss, the triangles a benchmark records) are left out when they
// are linked. None of them, nor the fuzz driver or the soak, has the test
// programs' own versions (testing/): the hand that acts on a dialog, the
// read fault and the pinned wall clock. Each program of the sanitizer build
// alone carries that build's options and its list of the system's leaks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace {

// A program's symbols as `nm -C` lists them; empty when nm could not list
// them.
std::string ProgramSymbols(const char* program) {
  plat::test::ScratchFolder scratch;
  if (!scratch.Entered()) return {};
  const int status = plat::test::RunProgram({QUINTARA_NM, "-C", program}, "symbols.txt");
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const plat::test::Bytes bytes = plat::test::ReadFileBytes("symbols.txt");
  return std::string(bytes.begin(), bytes.end());
}

// The line of `symbols` that holds position `at`, to say which symbol a
// check found.
std::string SymbolLineAt(const std::string& symbols, std::size_t at) {
  const std::size_t begin = symbols.rfind('\n', at);
  const std::size_t end = symbols.find('\n', at);
  const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
  return symbols.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The lines of `nm -C` output that name code (type T, t, W or w). The
// sanitizer build's programs keep the type data of classes their checks
// may meet (UBSan's vptr check), code or no code: what counts is the code.
std::string CodeSymbols(const std::string& symbols) {
  std::istringstream lines(symbols);
  std::string code;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t type = line.find(' ');
    if (type != std::string::npos && type + 1 < line.size() && std::string("TtWw").find(line[type + 1]) != std::string::npos) {
      code += line + '\n';
    }
  }
  return code;
}

TEST(ShippedPrograms, CarryNothingOnlyTheTestsUse) {
  const struct {
    const char* name;
    const char* path;
    bool leftOut;                  // linked leaving out what it never reaches
    std::vector<const char*> own;  // the game's own steps the test programs replace or it calls, so nm did list it
  } programs[] = {
      {"game", QUINTARA_GAME_PROGRAM, true,
       {"plat::ShowMessageBox(", "plat::ShowDialogWindow(", "plat::ReadFilePiece(", "plat::WallClockSeconds()"}},
      {"setup", QUINTARA_SETUP_PROGRAM, true, {"plat::ShowMessageBox(", "plat::ShowDialogWindow(", "plat::ReadFilePiece("}},
      {"fuzz", QUINTARA_FUZZ_PROGRAM, false, {"plat::ReadFilePiece("}},
      {"soak", QUINTARA_SOAK_PROGRAM, false, {"plat::ReadFilePiece("}},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string symbols = ProgramSymbols(program.path);
    ASSERT_FALSE(symbols.empty()) << "nm could not list the symbols";
    const std::string code = CodeSymbols(symbols);
    for (const char* own : program.own) EXPECT_NE(code.find(own), std::string::npos) << own;
    // The test programs' own versions and the calls that set them, found
    // in no symbol at all.
    for (const char* hook : {"SetDialogAutomation", "DialogClick", "DialogPressEscape", "DialogCloseBox", "FailReads",
                             "ReadFault", "ForTests", "PinWallClock", "plat::test::"}) {
      const std::size_t at = symbols.find(hook);
      EXPECT_EQ(at, std::string::npos) << hook << " in " << (at == std::string::npos ? "" : SymbolLineAt(symbols, at));
    }
    if (!program.leftOut) continue;
    for (const char* seam : {"plat::FakeClock", "plat::ScopedClock", "plat::SetMessageBoxHandler(",
                             "plat::SimulateDeviceLoss(", "plat::RecordTriangles("}) {
      const std::size_t at = code.find(seam);
      EXPECT_EQ(at, std::string::npos) << seam << " in " << (at == std::string::npos ? "" : SymbolLineAt(code, at));
    }
  }
}

// Every program of the sanitizer build reads the one list of the system's
// leaks: a program without it ends with 1 at every exit, whatever it did.
// The other builds have no sanitizer: none of their programs carries the
// list or the options.
TEST(SanitizerOptions, EveryProgramOfTheSanitizerBuildAloneCarriesThem) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kSanitizerBuild = true;
#else
  constexpr bool kSanitizerBuild = false;
#endif
  for (const char* program : {QUINTARA_GAME_PROGRAM, QUINTARA_SETUP_PROGRAM, QUINTARA_PACK_TOOL_PROGRAM,
                              QUINTARA_FUZZ_PROGRAM, QUINTARA_SOAK_PROGRAM}) {
    SCOPED_TRACE(program);
    const std::string symbols = ProgramSymbols(program);
    ASSERT_FALSE(symbols.empty());
    if (kSanitizerBuild) {
      EXPECT_NE(symbols.find(" T __lsan_default_suppressions\n"), std::string::npos);
      EXPECT_NE(symbols.find(" T __asan_default_options\n"), std::string::npos);
    } else {
      EXPECT_EQ(symbols.find("__lsan_default_suppressions"), std::string::npos);
      EXPECT_EQ(symbols.find("__asan_default_options"), std::string::npos);
      EXPECT_EQ(symbols.find("kLsanSuppressions"), std::string::npos);
    }
  }
}

}  // namespace
