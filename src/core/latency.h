#pragma once
// The latency probe: how long opening a TCP connection to the probe endpoint takes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace twl {

struct Ipv4Endpoint {
  std::uint32_t address = 0;  // host order: 127.0.0.1 is 0x7F000001
  std::uint16_t port = 0;
};

// "a.b.c.d:port" in plain decimal (no leading zeros, port 1 to 65535); nothing otherwise.
std::optional<Ipv4Endpoint> parse_ipv4_endpoint(std::string_view text);

inline constexpr std::chrono::nanoseconds probe_connect_timeout =
    std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000);

// Opens one TCP connection within the timeout and closes it without sending anything. Answers
// the moment the connection was open, or nothing on any failure.
using ConnectOnce = std::function<std::optional<std::chrono::steady_clock::time_point>(
    const Ipv4Endpoint& endpoint, std::chrono::nanoseconds timeout)>;

// Whole milliseconds, rounded down, from just before the connect (socket creation included) to
// the open connection; nothing when the endpoint does not parse or the connect fails.
std::optional<std::uint64_t> probe_latency_ms(std::string_view endpoint_text,
                                              const ConnectOnce& connect);

}  // namespace twl
