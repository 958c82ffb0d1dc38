#pragma once
// The latency probe's connection on Winsock: a non-blocking connect waited for with select()
// until the deadline.
#include "platform/tcp_connector.h"

namespace twl {

class WinsockTcpConnector final : public TcpConnector {
 public:
  std::optional<std::chrono::steady_clock::time_point> connect_once(
      const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout) override;
};

// Winsock 2.2 for the process, started once and never cleaned up (threads may use sockets until
// the process ends). False when Winsock cannot start.
bool ensure_winsock();

}  // namespace twl
