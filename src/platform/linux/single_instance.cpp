#include "platform/linux/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/async_runtime.h"

namespace twl {
namespace {

bool make_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads until the peer closes, up to the hand-over bound; a stalled peer times out.
std::optional<std::string> read_message(int fd) {
  timeval timeout{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string text;
  char buffer[4096];
  while (true) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > max_handover_bytes) return std::nullopt;
  }
}

bool same_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

std::string errno_text(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string user_runtime_dir(std::string& error) {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir == '/') return dir;
  std::string dir = "/tmp/tidewell-" + std::to_string(::getuid());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errno_text(dir.c_str());
    return {};
  }
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    error = dir + " is not a private folder of this user";
    return {};
  }
  return dir;
}

SingleInstance::SingleInstance(std::string runtime_dir, std::string app_id)
    : dir_(std::move(runtime_dir)), app_id_(std::move(app_id)) {
  std::string lock_path = dir_ + "/" + app_id_ + ".lock";
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd_ < 0) {
    error_ = errno_text(lock_path.c_str());
    return;
  }
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      role_ = Role::Secondary;
    } else {
      error_ = errno_text(lock_path.c_str());
    }
    ::close(lock_fd_);
    lock_fd_ = -1;
    return;
  }
  // Holding the lock, any socket file left by an ended instance is ours to replace.
  sockaddr_un address;
  std::string path = socket_path();
  if (!make_address(path, address)) {
    error_ = path + ": path too long";
    return;
  }
  ::unlink(path.c_str());
  listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  mode_t old_mask = ::umask(077);  // the socket exists as 0600 from its first moment
  bool bound = listen_fd_ >= 0 &&
               ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(old_mask);
  if (!bound || ::listen(listen_fd_, 8) != 0) {
    error_ = errno_text(path.c_str());
    return;
  }
  ::chmod(path.c_str(), 0600);
  role_ = Role::Primary;
}

SingleInstance::~SingleInstance() {
  if (listening_) {
    // Wakes the listening thread out of accept; it ends and the descriptor stays with it.
    ::shutdown(listen_fd_, SHUT_RDWR);
  } else if (listen_fd_ >= 0) {
    ::close(listen_fd_);
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string SingleInstance::socket_path() const {
  return dir_ + "/" + app_id_ + ".sock";
}

void SingleInstance::listen(std::function<void(const HandOver&)> handler) {
  if (role_ != Role::Primary) return;
  int fd = listen_fd_;
  listening_ = true;
  spawn_detached([fd, handler = std::move(handler)] {
    while (true) {
      int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      std::optional<HandOver> handover;
      if (same_user(client)) {
        if (auto text = read_message(client)) handover = decode_handover(*text);
      }
      if (handover) write_all(client, "ok");
      ::close(client);
      if (handover) handler(*handover);
    }
  });
}

bool SingleInstance::hand_over(const HandOver& handover) const {
  sockaddr_un address;
  if (!make_address(socket_path(), address)) return false;
  // The running instance binds its socket right after taking the lock: a launch in that
  // instant retries briefly.
  for (int attempt = 0; attempt < 20; ++attempt) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      bool sent = write_all(fd, encode_handover(handover)) && ::shutdown(fd, SHUT_WR) == 0;
      char reply[2];
      timeval timeout{2, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      sent = sent && ::recv(fd, reply, sizeof reply, MSG_WAITALL) == 2;
      ::close(fd);
      return sent;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace twl
