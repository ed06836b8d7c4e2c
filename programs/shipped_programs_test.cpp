// The programs a player gets, the game and setup, carry only what they
// reach: the seams that only the tests, the benchmarks and the tools act
// through (a fake clock, the catcher of message boxes, the device's
// simulated loss, the triangles a benchmark records, the hand that acts on
// a dialog) are left out when they are linked: none of their code is in
// them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/program_symbols_test_support.h"

namespace {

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
    const char* ownCall;  // what the program itself calls, so nm did list it
  } programs[] = {
      {"game", QUINTARA_GAME_PROGRAM, "plat::ShowMessageBox("},
      {"setup", QUINTARA_SETUP_PROGRAM, "plat::ShowMessageBox("},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string symbols = CodeSymbols(program_test::ProgramSymbols(program.path));
    ASSERT_FALSE(symbols.empty()) << "nm could not list the symbols";
    EXPECT_NE(symbols.find(program.ownCall), std::string::npos);
    for (const char* seam : {"plat::FakeClock", "plat::ScopedClock", "plat::SetMessageBoxHandler(",
                             "plat::SimulateDeviceLoss(", "plat::RecordTriangles(", "plat::SetDialogAutomation(",
                             "plat::test::"}) {
      const std::size_t at = symbols.find(seam);
      EXPECT_EQ(at, std::string::npos) << seam << " in " << (at == std::string::npos ? "" : program_test::SymbolLineAt(symbols, at));
    }
  }
}

}  // namespace
