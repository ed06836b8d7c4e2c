// Test support: checks of file modes that mean the same when the tests run
// as the superuser (as CI runs them), whom file modes do not bind.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace plat::test {

// The user and group an unprivileged child takes ("nobody").
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// Runs `body` as an ordinary user. Run by the superuser, it runs in a child
// process that first hands the current folder (the test's scratch folder)
// and everything in it to that user, then gives up its rights; a failed
// expectation in the child fails the test.
template <class Body>
void AsOrdinaryUser(Body body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "no child process";
  if (child == 0) {
    std::error_code ignored;
    const std::filesystem::path here = std::filesystem::current_path(ignored);
    if (lchown(here.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) _exit(3);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(here, ignored)) {
      if (lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) _exit(3);
    }
    if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 || setuid(kOrdinaryUser) != 0) _exit(4);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a check failed as an ordinary user (see above); 3, 4: no way to "
                                       "become one";
}

}  // namespace plat::test
