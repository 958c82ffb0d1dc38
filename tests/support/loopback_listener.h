#pragma once
// A TCP listener on 127.0.0.1 at a free port, closed with the object: one that answers, a port
// bound but refusing connections, and (POSIX) one whose accept queue is full so that a new
// connect never completes.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/winsock_tcp_connector.h"
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace twl::test_support {

#ifdef _WIN32
using LoopbackSocket = SOCKET;
inline constexpr LoopbackSocket no_loopback_socket = INVALID_SOCKET;
inline LoopbackSocket open_loopback_socket() {
  ensure_winsock();
  return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}
inline void close_loopback_socket(LoopbackSocket s) {
  ::closesocket(s);
}
#else
using LoopbackSocket = int;
inline constexpr LoopbackSocket no_loopback_socket = -1;
inline LoopbackSocket open_loopback_socket() {
  return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}
inline void close_loopback_socket(LoopbackSocket s) {
  ::close(s);
}
#endif

class LoopbackListener {
 public:
  // `listening` false: the port is bound but refuses connections. port() is 0 when the listener
  // could not be opened.
  explicit LoopbackListener(bool listening = true, int backlog = 16)
      : socket_(open_loopback_socket()) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ == no_loopback_socket ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(socket_, backlog) != 0) ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() {
    for (LoopbackSocket filler : fillers_) close_loopback_socket(filler);
    close();
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  LoopbackSocket socket() const { return socket_; }

  // Nothing listens at the port from now on: a connect is refused.
  void close() {
    if (socket_ != no_loopback_socket) close_loopback_socket(socket_);
    socket_ = no_loopback_socket;
  }

#ifndef _WIN32
  // Connects clients that are never accepted until one no longer completes: from then on the
  // kernel drops new connection requests. True when that point was reached.
  bool fill_accept_queue() {
    for (int i = 0; i < 64; ++i) {
      int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      fillers_.push_back(client);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port_);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
      pollfd waiting{client, POLLOUT, 0};
      if (::poll(&waiting, 1, 300) == 0) return true;
    }
    return false;
  }
#endif

 private:
  LoopbackSocket socket_;
  std::uint16_t port_ = 0;
  std::vector<LoopbackSocket> fillers_;  // clients left in the accept queue
};

}  // namespace twl::test_support
