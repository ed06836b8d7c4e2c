// Test support: an X server of the test's own (Xvfb), on a display it
// picks itself, that the test can stop when it likes: keys it presses and
// windows it moves reach no one else's, and a display that goes away is
// one the test took away.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace plat::test {

// Empty `display` when it did not start.
struct PrivateXServer {
  pid_t pid = -1;
  std::string display;

  // `more`: options for Xvfb beyond the screen's.
  void Start(const std::vector<std::string>& more = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The server writes its display number to this end, left open in it.
    const int serverEnd = fcntl(fds[1], F_DUPFD, 10);
    close(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(serverEnd);
    // -noreset: the server otherwise resets as each test's last client
    // leaves, and refuses the next test's while it does.
    std::vector<std::string> args = {"Xvfb",     "-displayfd", fd,  "-nolisten", "tcp",
                                     "-noreset", "-screen",    "0", "640x480x24"};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(serverEnd);
    if (spawned != 0) {
      pid = -1;
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }

  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
    display.clear();
  }

  PrivateXServer() = default;
  ~PrivateXServer() { Stop(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
};

}  // namespace plat::test
