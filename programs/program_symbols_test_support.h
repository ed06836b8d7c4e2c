// A program's symbols as `nm -C` lists them, for the tests that show a
// test-only hook is not in the programs built from the game's code; empty
// when nm could not list them.
#pragma once

#include <sys/wait.h>

#include <string>

#include "platform/test_files.h"

namespace program_test {

inline std::string ProgramSymbols(const char* program) {
  plat::test::ScratchFolder scratch;
  if (!scratch.Entered()) return {};
  const int status = plat::test::RunProgram({QUINTARA_NM, "-C", program}, "symbols.txt");
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const plat::test::Bytes bytes = plat::test::ReadFileBytes("symbols.txt");
  return std::string(bytes.begin(), bytes.end());
}

inline std::string GameSymbols() { return ProgramSymbols(QUINTARA_GAME_PROGRAM); }

// The line of `symbols` that holds position `at`, to say which symbol a
// check found.
inline std::string SymbolLineAt(const std::string& symbols, std::size_t at) {
  const std::size_t begin = symbols.rfind('\n', at);
  const std::size_t end = symbols.find('\n', at);
  const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
  return symbols.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace program_test
