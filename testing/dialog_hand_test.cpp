// The hand the tests act on dialogs with (platform/test_dialogs.h) is the
// test programs' own: the programs built from the game's code show their
// dialogs with the game's own step and carry none of it.
#include <gtest/gtest.h>

#include <string>

#include "programs/program_symbols_test_support.h"

namespace {

TEST(DialogHand, TheProgramsHaveNone) {
  struct Program {
    const char* name;
    const char* path;
    bool showsDialogs;
  } const programs[] = {
      {"game", QUINTARA_GAME_PROGRAM, true},
      {"setup", QUINTARA_SETUP_PROGRAM, true},
      {"fuzz", QUINTARA_FUZZ_PROGRAM, false},
      {"soak", QUINTARA_SOAK_PROGRAM, false},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string symbols = program_test::ProgramSymbols(program.path);
    ASSERT_FALSE(symbols.empty()) << "nm could not list the symbols";
    for (const char* hand : {"SetDialogAutomation", "DialogClick", "DialogPressEscape", "DialogCloseBox"}) {
      EXPECT_EQ(symbols.find(hand), std::string::npos) << hand;
    }
    if (program.showsDialogs) {
      EXPECT_NE(symbols.find("plat::ShowDialogWindow("), std::string::npos) << "the game's own step";
    }
  }
}

}  // namespace
