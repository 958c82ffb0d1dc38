#include "platform/linux/tcp_connector.h"

#include <gtest/gtest.h>

#include "support/loopback_listener.h"

namespace twl {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::uint64_t> probe(const std::string& endpoint) {
  LinuxTcpConnector connector;
  return probe_latency_ms(endpoint, [&](const Ipv4Endpoint& e, std::chrono::nanoseconds t) {
    return connector.connect_once(e, t);
  });
}

TEST(LatencyProbe, ALoopbackListenerAnswersAndReceivesNothing) {
  test_support::LoopbackListener listener;
  auto ms = probe(listener.endpoint());
  ASSERT_TRUE(ms);
  EXPECT_LT(*ms, 1500u);

  // The probe's connection was opened and closed without a byte.
  int accepted = ::accept(listener.socket(), nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  char byte;
  EXPECT_EQ(::recv(accepted, &byte, 1, 0), 0);
  ::close(accepted);
}

TEST(LatencyProbe, ARefusedConnectionFailsAtOnce) {
  test_support::LoopbackListener closed(/*listening=*/false);
  auto start = Clock::now();
  EXPECT_EQ(probe(closed.endpoint()), std::nullopt);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

// The probe's own timeout is the core's (latency_test.cpp); here a shorter one, as the connector
// keeps whatever it is given.
TEST(LatencyProbe, AConnectThatNeverCompletesFailsAfterTheDeadline) {
  test_support::LoopbackListener listener(/*listening=*/true, /*backlog=*/0);
  ASSERT_TRUE(listener.fill_accept_queue());
  LinuxTcpConnector connector;
  const auto timeout = std::chrono::milliseconds(300);
  auto start = Clock::now();
  EXPECT_EQ(connector.connect_once({0x7F000001, listener.port()}, timeout), std::nullopt);
  auto waited = Clock::now() - start;
  EXPECT_GE(waited, timeout - std::chrono::milliseconds(10));
  EXPECT_LT(waited, timeout + std::chrono::seconds(1));
}

}  // namespace
}  // namespace twl
