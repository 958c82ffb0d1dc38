#pragma once
// One TCP connection opened and closed, for the latency probe.
#include <chrono>
#include <optional>

#include "core/latency.h"

namespace twl {

class TcpConnector {
 public:
  virtual ~TcpConnector() = default;
  // Opens a connection within `timeout` and closes it without sending anything. Answers the
  // moment it was open, or nothing on any failure; the socket is closed on every path.
  virtual std::optional<std::chrono::steady_clock::time_point> connect_once(
      const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout) = 0;
};

}  // namespace twl
