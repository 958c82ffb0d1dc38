#include "platform/linux/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/async_runtime.h"

namespace twl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view receipt = "ok";

bool make_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string errno_text(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Milliseconds until `deadline` for poll, at least 0.
int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits until `fd` is ready for `events`; false at the deadline.
bool wait_ready(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, remaining_ms(deadline));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

std::optional<uid_t> peer_uid(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
  return peer.uid;
}

// One peer being read: its message so far and the moment it runs out of time.
struct Peer {
  UniqueFd fd;
  std::string text;
  Clock::time_point deadline;
};

// The listening thread: every peer in one poll loop, so a slow one holds up nobody.
class Listener {
 public:
  // `listen_fd` stays its instance's until `run` starts; `stop_fd` is the stop pipe's read end.
  Listener(int listen_fd, UniqueFd stop_fd, std::function<void(const HandOver&)> handler,
           milliseconds message_deadline)
      : listen_fd_(listen_fd),
        stop_fd_(std::move(stop_fd)),
        handler_(std::move(handler)),
        message_deadline_(message_deadline) {}

  void run() {
    UniqueFd listening(listen_fd_);  // the thread's from here on: it closes it when it ends
    while (true) {
      std::vector<pollfd> fds{{stop_fd_.get(), POLLIN, 0}};
      auto now = Clock::now();
      bool accepting = static_cast<int>(peers_.size()) < max_handover_peers && now >= resume_;
      if (accepting) fds.push_back({listen_fd_, POLLIN, 0});
      Clock::time_point wake = now + milliseconds(60'000);
      if (!accepting && static_cast<int>(peers_.size()) < max_handover_peers)
        wake = std::min(wake, resume_);
      for (const Peer& peer : peers_) {
        fds.push_back({peer.fd.get(), POLLIN, 0});
        wake = std::min(wake, peer.deadline);
      }
      int n = ::poll(fds.data(), fds.size(), remaining_ms(wake));
      if (n < 0 && errno != EINTR) break;
      if (fds[0].revents) break;  // the instance ended
      std::size_t first_peer = accepting ? 2 : 1;
      for (std::size_t i = 0; i < peers_.size(); ++i)
        if (fds[first_peer + i].revents) read_from(peers_[i]);
      if (accepting && fds[1].revents) accept_all();
      drop_finished();
    }
    peers_.clear();
    listening.reset();
    stop_fd_.reset();
  }

 private:
  void accept_all() {
    while (static_cast<int>(peers_.size()) < max_handover_peers) {
      UniqueFd fd(::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!fd) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) pause_accepting();
        return;
      }
      backoff_ = milliseconds(0);
      if (peer_uid(fd.get()) != ::getuid()) continue;  // another user's process: not heard at all
      peers_.push_back({std::move(fd), {}, Clock::now() + message_deadline_});
    }
  }

  // Out of file handles or memory: the pending peers stay queued; try again shortly, less often
  // while it lasts.
  void pause_accepting() {
    backoff_ = std::clamp(backoff_ * 2, milliseconds(50), milliseconds(1000));
    resume_ = Clock::now() + backoff_;
  }

  void read_from(Peer& peer) {
    char buffer[4096];
    while (peer.fd) {
      ssize_t n = ::recv(peer.fd.get(), buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0) return close_peer(peer);
      if (n == 0) return finish(peer);
      peer.text.append(buffer, static_cast<std::size_t>(n));
      if (peer.text.size() > max_handover_bytes) return close_peer(peer);
    }
  }

  void finish(Peer& peer) {
    // The receipt says the hand-over was taken: it follows the handler. Two bytes into an empty
    // socket buffer never block.
    if (std::optional<HandOver> handover = decode_handover(peer.text)) {
      handler_(*handover);
      ::send(peer.fd.get(), receipt.data(), receipt.size(), MSG_NOSIGNAL);
    }
    close_peer(peer);
  }

  static void close_peer(Peer& peer) { peer.fd.reset(); }

  void drop_finished() {
    auto now = Clock::now();
    for (Peer& peer : peers_)
      if (peer.fd && now >= peer.deadline) close_peer(peer);
    std::erase_if(peers_, [](const Peer& peer) { return !peer.fd; });
  }

  int listen_fd_;
  UniqueFd stop_fd_;
  std::function<void(const HandOver&)> handler_;
  milliseconds message_deadline_;
  std::vector<Peer> peers_;
  Clock::time_point resume_{};
  milliseconds backoff_{0};
};

// Succeeds when `path` is a folder of this user's that no one else can write to.
Result<void> check_shared_folder(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) return Error{std::strerror(errno)};
  if (!S_ISDIR(info.st_mode)) return Error{"not a folder"};
  if (info.st_uid != ::getuid()) return Error{"owned by another user"};
  if ((info.st_mode & 022) != 0) return Error{"writable by others"};
  return {};
}

}  // namespace

RuntimeDir choose_runtime_dir(const char* xdg_runtime_dir, const std::string& fallback) {
  std::string notice;
  if (xdg_runtime_dir && *xdg_runtime_dir) {
    Result<void> usable = *xdg_runtime_dir == '/' ? check_shared_folder(xdg_runtime_dir)
                                                  : Error{"not an absolute path"};
    if (usable) return {xdg_runtime_dir, {}};
    notice = "XDG_RUNTIME_DIR (" + std::string(xdg_runtime_dir) +
             ") is not used: " + usable.error().message + "; using " + fallback;
  }
  if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
    return {Error{errno_text(fallback)}, notice};
  struct stat info {};
  if (::lstat(fallback.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
    return {Error{fallback + " is not a private folder of this user"}, notice};
  return {fallback, notice};
}

RuntimeDir user_runtime_dir() {
  return choose_runtime_dir(std::getenv("XDG_RUNTIME_DIR"),
                            "/tmp/tidewell-" + std::to_string(::getuid()));
}

SingleInstance::SingleInstance(std::string runtime_dir, std::string app_id,
                               HandoverDeadlines deadlines)
    : dir_(std::move(runtime_dir)), app_id_(std::move(app_id)), deadlines_(deadlines) {
  std::string lock_path = dir_ + "/" + app_id_ + ".lock";
  lock_fd_.reset(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  struct stat info {};
  if (!lock_fd_ || ::fstat(lock_fd_.get(), &info) != 0) {
    error_ = errno_text(lock_path);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = lock_path + ": not a regular file";
    return;
  }
  if (::flock(lock_fd_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      role_ = Role::Secondary;
    } else {
      error_ = errno_text(lock_path);
    }
    lock_fd_.reset();
    return;
  }
  // Through the descriptor: no symlink followed, and the umask (process-wide, other threads
  // run) left alone.
  ::fchmod(lock_fd_.get(), 0600);
  // Holding the lock, any socket file left by an ended instance is ours to replace.
  sockaddr_un address;
  std::string path = socket_path();
  if (!make_address(path, address)) {
    error_ = path + ": path too long";
    return;
  }
  ::unlink(path.c_str());
  listen_fd_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  // On Linux the socket file takes the socket's own mode (less the umask) when bound: it exists
  // as 0600 from its first moment.
  bool bound = listen_fd_ && ::fchmod(listen_fd_.get(), 0600) == 0 &&
               ::bind(listen_fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (!bound || ::listen(listen_fd_.get(), 8) != 0) {
    error_ = errno_text(path);
    return;
  }
  role_ = Role::Primary;
}

SingleInstance::~SingleInstance() {
  // The stop pipe first: the listener wakes, closes its descriptors and ends. The socket is
  // still ours only when no listener took it; the lock goes last.
  stop_fd_.reset();
  listen_fd_.reset();
  lock_fd_.reset();
}

std::string SingleInstance::socket_path() const {
  return dir_ + "/" + app_id_ + ".sock";
}

void SingleInstance::listen(std::function<void(const HandOver&)> handler) {
  if (role_ != Role::Primary || stop_fd_) return;
  int stop[2];
  if (::pipe2(stop, O_CLOEXEC) != 0) return;
  UniqueFd stop_read(stop[0]), stop_write(stop[1]);
  auto listener = std::make_shared<Listener>(listen_fd_.get(), std::move(stop_read),
                                             std::move(handler), deadlines_.message);
  if (!spawn_detached([listener] { listener->run(); })) return;  // the pipe closes with both
  listen_fd_.release();                                          // the running listener closes it
  stop_fd_ = std::move(stop_write);
}

Result<void> SingleInstance::hand_over(const HandOver& handover) const {
  sockaddr_un address;
  if (!make_address(socket_path(), address)) return Error{socket_path() + ": path too long"};
  const auto deadline = Clock::now() + deadlines_.launch;
  const std::string no_answer =
      deadlines_.launch.count() % 1000 == 0
          ? "no answer within " + std::to_string(deadlines_.launch.count() / 1000) + " s"
          : "no answer within " + std::to_string(deadlines_.launch.count()) + " ms";
  UniqueFd fd;
  while (true) {
    fd.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return Error{errno_text("socket")};
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    int reason = errno;
    fd.reset();
    // Not bound yet (the instance has only just taken the lock), or its queue is full: again,
    // until the deadline.
    if (reason != ENOENT && reason != ECONNREFUSED && reason != EAGAIN && reason != EINTR) {
      errno = reason;
      return Error{errno_text(socket_path())};
    }
    if (Clock::now() + milliseconds(50) >= deadline) return Error{no_answer};
    std::this_thread::sleep_for(milliseconds(50));
  }
  auto fail = [](std::string text) { return Error{std::move(text)}; };
  if (std::optional<uid_t> owner = peer_uid(fd.get()); owner != ::getuid())
    return fail(socket_path() + " belongs to another user" +
                (owner ? " (uid " + std::to_string(*owner) + ")" : ""));

  std::string message = encode_handover(handover);
  std::string_view left = message;
  while (!left.empty()) {
    ssize_t n = ::send(fd.get(), left.data(), left.size(), MSG_NOSIGNAL);
    if (n > 0) {
      left.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_ready(fd.get(), POLLOUT, deadline)) return fail(no_answer);
    } else {
      return fail(errno_text("sending the hand-over"));
    }
  }
  ::shutdown(fd.get(), SHUT_WR);
  std::string reply;
  char buffer[8];
  while (reply.size() < receipt.size()) {
    if (!wait_ready(fd.get(), POLLIN, deadline)) return fail(no_answer);
    ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return fail("the running instance refused the hand-over");
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  fd.reset();
  if (reply != receipt) return Error{"the running instance refused the hand-over"};
  return {};
}

}  // namespace twl
