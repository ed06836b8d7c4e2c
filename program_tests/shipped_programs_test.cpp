// What the programs built from the game's code carry, as `nm` lists it.
// The game and setup, the programs a player gets, carry only what they
// reach: the seams that only the tests, the benchmarks and the tools act
// through (a fake clock, the catcher of message boxes, the device's
// simulated loss, the triangles a benchmark records) are left out when they
// are linked. None of them, nor the fuzz driver or the soak, has the test
// programs' own versions (testing/): the hand that acts on a dialog, the
// read fault and the pinned wall clock. Each is found by what it defines
// beside the platform's steps it stands in for (its state, its helpers):
// a program whose step is the piece's carries some of it, even where the
// link drops the call that sets the piece; the game built with the pieces
// linked in shows it for each. Each program of the sanitizer build alone
// carries that build's options and its list of the system's leaks.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test_files.h"

namespace {

// What `nm` run with `args` lists; empty when nm could not list it.
std::string Nm(std::vector<std::string> args) {
  plat::test::ScratchFolder scratch;
  if (!scratch.Entered()) return {};
  args.insert(args.begin(), QUINTARA_NM);
  const int status = plat::test::RunProgram(args, "symbols.txt");
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const plat::test::Bytes bytes = plat::test::ReadFileBytes("symbols.txt");
  return std::string(bytes.begin(), bytes.end());
}

// A program's symbols as `nm -C` lists them; empty when nm could not list
// them.
std::string ProgramSymbols(const char* program) { return Nm({"-C", program}); }

// The symbols a program, an object or an archive (all its members) defines,
// as plain `nm` lists them: each name as linked (one word, not demangled) and
// its type letter.
std::map<std::string, char> DefinedSymbols(const std::string& file) {
  std::istringstream lines(Nm({file}));
  std::map<std::string, char> defined;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // "[address] type name"; an archive's member is named on a line of its own.
    if (words.size() < 2 || words[words.size() - 2].size() != 1) continue;
    const char type = words[words.size() - 2][0];
    if (type != 'U' && type != 'w' && type != 'v') defined.emplace(words.back(), type);
  }
  return defined;
}

std::string Demangled(const std::string& name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  const std::string said = status == 0 && plain != nullptr ? plain : name;
  std::free(plain);
  return said;
}

// The paths of a list joined by ':', as a PATH is.
std::vector<std::string> Paths(const char* joined) {
  std::vector<std::string> paths;
  std::istringstream list(joined);
  for (std::string path; std::getline(list, path, ':');) paths.push_back(path);
  return paths;
}

// What the libraries the game is built from define.
std::map<std::string, char> GameLibrarySymbols() {
  std::map<std::string, char> defined;
  for (const std::string& library : Paths(QUINTARA_GAME_LIBRARIES)) defined.merge(DefinedSymbols(library));
  return defined;
}

// One of the test programs' own pieces (testing/) and what it alone defines:
// its code, data and helpers; not the platform's steps it stands in for, nor
// a name the game's code has too (the sanitizer's set-up of each file's
// data, say), nor what it shares with other code (inline and template code,
// which is weak). Local labels (.LC0) name nothing of the piece.
struct TestPiece {
  std::string object;
  std::vector<std::string> own;
};

std::vector<TestPiece> TestPieces(const std::map<std::string, char>& gameLibraries) {
  std::vector<TestPiece> pieces;
  for (const std::string& object : Paths(QUINTARA_TEST_PIECES)) {
    TestPiece piece{object, {}};
    for (const auto& [name, type] : DefinedSymbols(object)) {
      if (std::string("TtDdBbRr").find(type) == std::string::npos || name[0] == '.') continue;
      if (gameLibraries.count(name) == 0) piece.own.push_back(name);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// What of `piece` a program defining `defined` carries, demangled, one a
// line: nothing unless the piece is linked into it.
std::string Carried(const TestPiece& piece, const std::map<std::string, char>& defined) {
  std::string carried;
  for (const std::string& name : piece.own) {
    if (defined.count(name) != 0) carried += Demangled(name) + '\n';
  }
  return carried;
}

// The test pieces, each with something of its own for the check to find
// (the game's libraries read, or each piece's steps would count as its own).
std::vector<TestPiece> PiecesToLookFor() {
  const std::map<std::string, char> gameLibraries = GameLibrarySymbols();
  EXPECT_FALSE(gameLibraries.empty()) << QUINTARA_GAME_LIBRARIES;
  const std::vector<TestPiece> pieces = TestPieces(gameLibraries);
  EXPECT_FALSE(pieces.empty()) << QUINTARA_TEST_PIECES;
  for (const TestPiece& piece : pieces) EXPECT_FALSE(piece.own.empty()) << piece.object;
  return pieces;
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
  const std::vector<TestPiece> pieces = PiecesToLookFor();
  for (const auto& program : programs) {
    SCOPED_TRACE(program.name);
    const std::string symbols = ProgramSymbols(program.path);
    ASSERT_FALSE(symbols.empty()) << "nm could not list the symbols";
    const std::string code = CodeSymbols(symbols);
    for (const char* own : program.own) EXPECT_NE(code.find(own), std::string::npos) << own;
    const std::map<std::string, char> defined = DefinedSymbols(program.path);
    for (const TestPiece& piece : pieces) {
      const std::string carried = Carried(piece, defined);
      EXPECT_TRUE(carried.empty()) << piece.object << " is linked in:\n" << carried;
    }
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

// The game built as the game is, with the test pieces linked in: the
// check finds each, though the link keeps little of them (not the calls
// that set them).
TEST(ShippedPrograms, TheCheckFindsEachTestPieceLinkedIntoTheGame) {
  const std::vector<TestPiece> pieces = PiecesToLookFor();
  const std::map<std::string, char> defined = DefinedSymbols(QUINTARA_GAME_WITH_TEST_PIECES_PROGRAM);
  ASSERT_FALSE(defined.empty()) << "nm could not list the symbols";
  for (const TestPiece& piece : pieces) EXPECT_FALSE(Carried(piece, defined).empty()) << piece.object;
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
