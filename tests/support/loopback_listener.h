#pragma once
// TCP listeners on 127.0.0.1 for the latency probe's tests: one that answers, a port nobody
// listens on, and one whose accept queue is full so that a new connect never completes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace twl::testing {

class LoopbackListener {
 public:
  // `listening` false: the port is bound but refuses connections.
  explicit LoopbackListener(bool listening = true, int backlog = 16) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (listening) ::listen(fd_, backlog);
  }
  ~LoopbackListener() {
    for (int fd : fillers_) ::close(fd);
    ::close(fd_);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }
  int fd() const { return fd_; }
  std::uint16_t port() const { return port_; }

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

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace twl::testing
