#include "platform/windows/winsock_tcp_connector.h"

#include <gtest/gtest.h>

#include <string>

#include "core/latency.h"
#include "support/loopback_listener.h"

namespace twl {
namespace {

using namespace std::chrono_literals;
using test_support::LoopbackListener;
constexpr std::uint32_t loopback = 0x7F000001;

TEST(WinsockTcpConnector, OpensAConnectionToALoopbackListener) {
  LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  WinsockTcpConnector connector;
  auto before = std::chrono::steady_clock::now();
  auto opened = connector.connect_once({loopback, listener.port()}, probe_connect_timeout);
  ASSERT_TRUE(opened.has_value());
  EXPECT_GE(*opened, before);

  // Through the probe's own rule, as get_network_latency runs it.
  auto ms = probe_latency_ms("127.0.0.1:" + std::to_string(listener.port()),
                             [&](const Ipv4Endpoint& e, std::chrono::nanoseconds t) {
                               return connector.connect_once(e, t);
                             });
  ASSERT_TRUE(ms.has_value());
  EXPECT_LT(*ms, 1500u);
}

TEST(WinsockTcpConnector, AClosedPortFailsWithinTheDeadline) {
  LoopbackListener listener;
  const std::uint16_t port = listener.port();
  ASSERT_NE(port, 0);
  listener.close();  // nothing listens there now: the connect is refused
  WinsockTcpConnector connector;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connector.connect_once({loopback, port}, probe_connect_timeout).has_value());
  // Wine fails at once; Windows itself retries a refused loopback connect for about two
  // seconds, so there the deadline ends it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, probe_connect_timeout + 500ms);
}

}  // namespace
}  // namespace twl
