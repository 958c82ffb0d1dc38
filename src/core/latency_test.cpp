/*
 * Checks endpoint parsing against a table of accepted and refused texts, and the latency
 * arithmetic with fake connectors that open no socket. The fakes answer with a moment of the
 * test's choosing and share one call counter, which shows whether a connection was attempted at
 * all.
 */
#include "core/latency.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

TEST(ProbeEndpoint, ParsesIpv4AndPortOnly) {
  struct Case {
    const char* text;
    // Nothing marks a text that must be refused; the port is then not compared.
    std::optional<std::uint32_t> address;
    std::uint16_t port;
  };
  const std::vector<Case> cases = {
      {"127.0.0.1:53", 0x7F000001, 53},
      {"255.255.255.255:65535", 0xFFFFFFFF, 65535},
      {"0.0.0.0:1", 0, 1},
      {"127.0.0.1", std::nullopt, 0},
      {"127.0.0.1:", std::nullopt, 0},
      {"127.0.0.1:0", std::nullopt, 0},
      {"127.0.0.1:65536", std::nullopt, 0},
      {"127.0.0.1:053", std::nullopt, 0},
      {"127.0.0:53", std::nullopt, 0},
      {"127.0.0.1.1:53", std::nullopt, 0},
      {"127.0.0.256:53", std::nullopt, 0},
      {"127.0.0.01:53", std::nullopt, 0},
      {"127.0..1:53", std::nullopt, 0},
      {" 127.0.0.1:53", std::nullopt, 0},
      {"127.0.0.1:53 ", std::nullopt, 0},
      {"127.0.0.1:+53", std::nullopt, 0},
      {"localhost:53", std::nullopt, 0},
      {"[::1]:53", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto parsed = parse_ipv4_endpoint(c.text);
    // Stops the test on a mismatch, so `*c.address` below is not read when empty.
    ASSERT_EQ(parsed.has_value(), c.address.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->address, *c.address) << c.text;
      EXPECT_EQ(parsed->port, c.port) << c.text;
    }
  }
}

TEST(LatencyProbe, WholeMillisecondsRoundedDownAndNothingOnFailure) {
  using namespace std::chrono;
  int calls = 0;
  auto after = [&](nanoseconds delay) -> ConnectOnce {
    return [&calls, delay](const Ipv4Endpoint& endpoint, nanoseconds timeout) {
      ++calls;
      EXPECT_EQ(endpoint.port, 53);
      EXPECT_EQ(timeout, nanoseconds(1'500'000'000));
      // The probe took its start before this call, so the elapsed time is at least `delay` without
      // any sleeping.
      return std::optional(steady_clock::now() + delay);
    };
  };
  EXPECT_EQ(probe_latency_ms("127.0.0.1:53", after(nanoseconds(0))), 0u);
  auto ms = probe_latency_ms("127.0.0.1:53", after(microseconds(2999)));
  ASSERT_TRUE(ms);
  // 2999 microseconds round down to 2; the upper bound leaves room for a slow machine.
  EXPECT_GE(*ms, 2u);
  EXPECT_LE(*ms, 10u);

  ConnectOnce refused = [&calls](const Ipv4Endpoint&, nanoseconds) {
    ++calls;
    return std::optional<steady_clock::time_point>();
  };
  EXPECT_EQ(probe_latency_ms("127.0.0.1:53", refused), std::nullopt);
  // Two calls through `after` and one through `refused`.
  EXPECT_EQ(calls, 3);

  // An endpoint that does not parse is a failure without any connection.
  EXPECT_EQ(probe_latency_ms("nonsense", refused), std::nullopt);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace twl
