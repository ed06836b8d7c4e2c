/*
 * Takes a non-blocking file lock to decide whether this process is the first copy, then uses a
 * Unix datagram socket in the same folder to pass a raise request between copies. A later copy
 * sends one datagram and is done; the first copy binds the socket and starts a thread that turns
 * incoming datagrams into SDL events. The destructor stops that thread through a pipe before it
 * closes what the thread polls.
 */
#include "platform/single_instance.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/event_types.h"

namespace plat {
namespace {

// A folder only this user can write: ours, a real folder, no group or world access.
bool PrivateFolder(const std::string& path) {
  struct stat st{};
  // lstat does not follow a link, so a link to a private folder fails the S_ISDIR test below.
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string LockFolder(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && PrivateFolder(runtime)) return runtime;
  // No usable runtime folder: a per-user folder under /tmp, made private by
  // us; one that someone else made (or a link) is refused.
  std::string fallback = "/tmp/" + name + "-" + std::to_string(getuid());
  // EEXIST is accepted because an earlier run may have made the folder; the check below then
  // decides whether it is ours.
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return PrivateFolder(fallback) ? fallback : std::string();
}

std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) {
    // Dots and slashes become underscores, so the name stays a single path component:
    // "../../evil/name" gives "______evil_name".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("app") : out;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // An equal length is refused too, since the copy below includes the terminating zero.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

// first starts as true, so a setup step that fails before the lock is found taken leaves this copy
// free to run.
struct SingleInstance::State {
  std::string directory;
  std::string socketPath;
  int lockFd = -1;
  int socketFd = -1;
  int stopPipe[2] = {-1, -1};
  bool first = true;
  std::thread listener;

  void Listen() {
    pollfd fds[2] = {{socketFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // The stop pipe is looked at before the socket, so pending requests cannot delay the
      // shutdown.
      if (fds[1].revents != 0) return;
      if ((fds[0].revents & POLLIN) != 0) {
        char buffer[16];
        if (recv(socketFd, buffer, sizeof(buffer), 0) > 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
          SDL_Event e{};
          e.type = detail::RaiseEventType();
          SDL_PushEvent(&e);
        }
      }
    }
  }
};

SingleInstance::SingleInstance(const std::string& name) : state_(std::make_unique<State>()) {
  const std::string safe = SafeName(name);
  state_->directory = LockFolder(safe);
  if (state_->directory.empty()) return;  // nowhere safe to lock: let this copy run

  const std::string lockPath = state_->directory + "/" + safe + ".lock";
  state_->lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (state_->lockFd < 0) return;
  if (flock(state_->lockFd, LOCK_EX | LOCK_NB) != 0) {
    // Only a lock held elsewhere makes this a later copy; other flock errors let it run.
    state_->first = (errno != EWOULDBLOCK);
  }

  sockaddr_un address{};
  const std::string socketPath = state_->directory + "/" + safe + ".sock";
  if (!SocketAddress(socketPath, address)) return;

  if (!state_->first) {
    // Ask the first copy to come to the front; nothing to do if it cannot hear.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
      const char request[] = "raise";
      sendto(fd, request, sizeof(request), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
      close(fd);
    }
    return;
  }

  // We hold the lock, so a socket file left here is a stale one of ours.
  unlink(socketPath.c_str());
  state_->socketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (state_->socketFd < 0) return;
  if (bind(state_->socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      pipe2(state_->stopPipe, O_CLOEXEC) != 0) {
    close(state_->socketFd);
    state_->socketFd = -1;
    return;
  }
  state_->socketPath = socketPath;
  // Started last, because Listen reads the descriptors set above. The raw pointer stays good as
  // the destructor joins the thread before the state goes.
  state_->listener = std::thread([state = state_.get()] { state->Listen(); });
}

SingleInstance::~SingleInstance() {
  if (state_->listener.joinable()) {
    const char stop = 1;
    while (write(state_->stopPipe[1], &stop, 1) < 0 && errno == EINTR) {
    }
    state_->listener.join();
  }
  for (int fd : {state_->stopPipe[0], state_->stopPipe[1], state_->socketFd}) {
    if (fd >= 0) close(fd);
  }
  // Set only by a copy that bound the socket, so a later copy ending does not remove the first
  // one's.
  if (!state_->socketPath.empty()) unlink(state_->socketPath.c_str());
  // Closing releases the lock, and comes last: released earlier, a new copy could bind its socket
  // and have it unlinked here.
  if (state_->lockFd >= 0) close(state_->lockFd);
}

bool SingleInstance::IsFirst() const { return state_->first; }
const std::string& SingleInstance::Directory() const { return state_->directory; }

}  // namespace plat
