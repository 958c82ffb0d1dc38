#pragma once
// An HTTP server on 127.0.0.1 for tests standing in for an outside service: every request gets
// the same reply after a delay or once the test releases it; it can also answer a flood of
// garbage or never finish.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_listener.h"

namespace twl::test_support {

class LoopbackHttpServer {
 public:
  struct Reply {
    std::string body;
    std::chrono::milliseconds delay{0};
    std::size_t garbage_bytes = 0;  // instead of `body`: this many bytes that are no JSON
    bool never_finish = false;      // headers and part of the body, then nothing until stopped
    std::string status = "200 OK";
    std::string content_type = "application/json";
    std::string more_headers = {};  // each line ending in "\r\n"
    bool held = false;              // after `delay`, kept until release() is called
  };

  explicit LoopbackHttpServer(Reply reply) : reply_(std::move(reply)) {
    if (::pipe2(stop_, O_CLOEXEC) != 0) stop_[0] = stop_[1] = -1;
    if (::pipe2(release_, O_CLOEXEC) != 0) release_[0] = release_[1] = -1;
    acceptor_ = std::thread([this] { accept_loop(); });
  }

  ~LoopbackHttpServer() {
    [[maybe_unused]] auto written = ::write(stop_[1], "x", 1);
    acceptor_.join();
    for (auto& t : handlers_) t.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
    ::close(release_[0]);
    ::close(release_[1]);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

  // Held replies go out, now and from now on.
  void release() { [[maybe_unused]] auto written = ::write(release_[1], "x", 1); }

  // Each request as received: request line, headers, blank line and body.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // False when the server is stopping.
  bool wait(int fd, short events, int timeout_ms) {
    pollfd fds[2] = {{stop_[0], POLLIN, 0}, {fd, events, 0}};
    int n = ::poll(fds, fd < 0 ? 1 : 2, timeout_ms);
    return !(n > 0 && (fds[0].revents & POLLIN));
  }

  void accept_loop() {
    for (;;) {
      if (!wait(listener_.socket(), POLLIN, -1)) return;
      int client = ::accept4(listener_.socket(), nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      handlers_.emplace_back([this, client] {
        serve(client);
        ::close(client);
      });
    }
  }

  void serve(int client) {
    std::string request;
    std::size_t header_end = std::string::npos, body_length = 0;
    char buffer[4096];
    while (header_end == std::string::npos || request.size() < header_end + 4 + body_length) {
      if (!wait(client, POLLIN, 5000)) return;
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
      if (header_end == std::string::npos &&
          (header_end = request.find("\r\n\r\n")) != request.npos) {
        auto at = request.find("Content-Length: ");
        if (at != std::string::npos && at < header_end)
          body_length = std::stoul(request.substr(at + 16));
      }
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    if (!wait(-1, 0, static_cast<int>(reply_.delay.count()))) return;
    if (reply_.held && !wait(release_[0], POLLIN, -1)) return;
    std::string body = reply_.garbage_bytes ? std::string(reply_.garbage_bytes, '#') : reply_.body;
    std::string head = "HTTP/1.1 " + reply_.status + "\r\nContent-Type: " + reply_.content_type +
                       "\r\nConnection: close\r\n" + reply_.more_headers;
    if (reply_.never_finish) {
      send_all(client, head + "Content-Length: 1000\r\n\r\n{\"results\":");
      wait(-1, 0, -1);
      return;
    }
    if (!reply_.garbage_bytes) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    send_all(client, head + "\r\n" + body);
  }

  void send_all(int client, const std::string& data) {
    for (std::size_t sent = 0; sent < data.size();) {
      if (!wait(client, POLLOUT, 5000)) return;
      ssize_t n =
          ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN) return;
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
  }

  Reply reply_;
  int stop_[2] = {-1, -1};
  int release_[2] = {-1, -1};  // readable once released: never drained
  LoopbackListener listener_;
  std::thread acceptor_;
  std::vector<std::thread> handlers_;  // only touched by the acceptor until it has ended
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace twl::test_support
