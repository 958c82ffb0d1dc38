/*
 * Opens one TCP connection to an IPv4 endpoint, notes when it opened, and closes the socket again
 * on every path. connect_once starts Winsock if needed, makes a fresh socket non-blocking, starts
 * the connect and waits in select() until it succeeds, fails or the deadline passes. Every failure
 * gives the same empty answer, without its cause.
 */
#include "platform/windows/winsock_tcp_connector.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace twl {
namespace {

struct SocketCloser {
  SOCKET socket;
  ~SocketCloser() {
    if (socket != INVALID_SOCKET) closesocket(socket);
  }
};

}  // namespace

bool ensure_winsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

std::optional<std::chrono::steady_clock::time_point> WinsockTcpConnector::connect_once(
    const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout) {
  using Clock = std::chrono::steady_clock;
  // Taken before Winsock starts, so a first call's start-up counts against the timeout.
  const auto deadline = Clock::now() + timeout;
  if (!ensure_winsock()) return std::nullopt;

  SocketCloser s{WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                            WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT)};
  if (s.socket == INVALID_SOCKET) return std::nullopt;
  u_long non_blocking = 1;
  if (ioctlsocket(s.socket, FIONBIO, &non_blocking) != 0) return std::nullopt;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  if (connect(s.socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return Clock::now();
  }
  if (WSAGetLastError() != WSAEWOULDBLOCK) return std::nullopt;

  // A refused connect shows in the except set; the connection in the write set.
  for (;;) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return std::nullopt;
    // Rounded up, so that less than a microsecond left does not become a zero wait. With 1.5 s
    // left, wait is 1 s and 500000 microseconds.
    auto micros = std::chrono::ceil<std::chrono::microseconds>(left).count();
    timeval wait{static_cast<long>(micros / 1'000'000), static_cast<long>(micros % 1'000'000)};
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s.socket, &writable);
    FD_SET(s.socket, &failed);
    int ready = select(0, nullptr, &writable, &failed, &wait);
    if (ready < 0) return std::nullopt;
    if (ready == 0) continue;  // the loop's deadline check ends it
    if (FD_ISSET(s.socket, &failed) || !FD_ISSET(s.socket, &writable)) return std::nullopt;
    break;
  }
  // Read before the socket's error is checked, so that check adds nothing to the measured time.
  auto opened = Clock::now();
  int error = 0;
  int length = sizeof error;
  if (getsockopt(s.socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0 ||
      error != 0) {
    return std::nullopt;
  }
  return opened;
}

}  // namespace twl
