/*
 * Starts a non-blocking connect, waits for the socket to become writable until the deadline, then
 * asks the socket how the connect ended. Success gives the time at which it opened, and the socket
 * is closed on every return.
 */
#include "platform/linux/tcp_connector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace twl {
namespace {

struct SocketCloser {
  int fd;
  ~SocketCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::chrono::steady_clock::time_point> LinuxTcpConnector::connect_once(
    const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;

  SocketCloser socket{::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
  if (socket.fd < 0) return std::nullopt;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return Clock::now();
  }
  if (errno != EINPROGRESS) return std::nullopt;

  pollfd waiting{socket.fd, POLLOUT, 0};
  for (;;) {
    // Recomputed on each pass, so signals that interrupt the wait cannot extend it.
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return std::nullopt;
    // timespec needs its nanoseconds below one second: 1.5 s becomes 1 s and 500000000 ns.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec wait{static_cast<time_t>(seconds.count()),
                  static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    int ready = ::ppoll(&waiting, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    break;
  }
  auto opened = Clock::now();
  int error = 0;
  socklen_t length = sizeof error;
  // A failed connect also wakes the poll, so only SO_ERROR tells a refusal from success.
  if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
    return std::nullopt;
  }
  return opened;
}

}  // namespace twl
