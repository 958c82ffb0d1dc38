#pragma once
// The latency probe's connection: a non-blocking TCP connect waited for with a deadline.
#include "platform/tcp_connector.h"

namespace twl {

class LinuxTcpConnector final : public TcpConnector {
 public:
  std::optional<std::chrono::steady_clock::time_point> connect_once(
      const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout) override;
};

}  // namespace twl
