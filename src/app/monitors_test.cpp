/*
 * Runs the monitor commands end to end: a host is built over files written for the test, a command
 * is dispatched by name, and its answer is compared with sums worked out from those files.
 * FixtureHost writes the files before it builds the host, because startup already reads them; a
 * test then rewrites a file and calls again to see the change.
 */
#include "app/monitors.h"

#include <gtest/gtest.h>

#include <future>

#include "app/host.h"
#include "support/loopback_listener.h"
#include "support/test_backends.h"

namespace twl {
namespace {

// A host on fixture trees: the real Linux backends, pointed away from the machine's own files.
struct FixtureHost {
  // Declared first because `sys` and `proc` refer into it. The dispatcher comes last, so it is
  // destroyed before the host whose commands it runs.
  test_support::FixtureSystem system;
  const test_support::FixtureTree& sys = system.sys;
  const test_support::FixtureTree& proc = system.proc;
  std::unique_ptr<Host> host;
  std::unique_ptr<Dispatcher> dispatcher;

  explicit FixtureHost(const std::string& probe = "127.0.0.1:9") {
    add_interface("eth0", "pci-1", 1000, 100);
    add_interface("wlan0", "pci-2", 20000, 2000);
    sys.write("devices/virtual/net/lo/operstate", "unknown\n");
    // Startup samples these zero counters, so whatever a test sets later is the whole difference
    // that the next read sees.
    set_cpu(0, 0);
    proc.write("meminfo", "MemTotal: 1000 kB\nMemAvailable: 250 kB\n");
    host = std::make_unique<Host>(system.backends(probe));
    dispatcher = std::make_unique<Dispatcher>(make_command_table(*host), host->runtime);
  }

  void add_interface(const std::string& name, const std::string& device, std::uint64_t rx,
                     std::uint64_t tx) {
    std::string dir = "devices/" + device + "/net/" + name;
    sys.write(dir + "/operstate", "up\n");
    sys.write(dir + "/addr_len", "6\n");
    sys.write(dir + "/flags", "0x1003\n");
    sys.write(dir + "/statistics/rx_bytes", std::to_string(rx) + "\n");
    sys.write(dir + "/statistics/tx_bytes", std::to_string(tx) + "\n");
    // Calling again for the same interface rewrites its counters and leaves the links alone. The
    // first link leads from devices/pci-1/net/eth0 back up to devices/pci-1, the second lists the
    // interface under class/net. `lo` gets neither.
    if (!std::filesystem::exists(sys.path(dir + "/device"))) {
      sys.link(dir + "/device", "../../../" + device);
      sys.link("class/net/" + name, "../../" + dir);
    }
  }
  void set_cpu(std::uint64_t busy, std::uint64_t idle) {
    proc.write("stat",
               "cpu  " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\n");
  }

  Answer call(std::string_view name) {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    EXPECT_TRUE(dispatcher->dispatch(name, Json::object(), CallContext{},
                                     [&](const Answer& a) { answered.set_value(a); }));
    // Waits for the reply, so it makes no difference whether the command answers inside dispatch
    // or later; `answered` stays alive until then.
    return answer.get();
  }
};

TEST(MonitorCommands, NetworkStatsAreTheSumsOfTheListedInterfaces) {
  FixtureHost f;
  EXPECT_EQ(f.host->state.interfaces.with([](InterfaceList& l) { return l.entries().size(); }), 2u)
      << "startup reads the table once";
  // 1000 + 20000 received and 100 + 2000 sent.
  EXPECT_EQ(f.call("get_network_stats").value, Json::parse("[21000,2100]"));
  f.add_interface("eth0", "pci-1", 1500, 150);
  EXPECT_EQ(f.call("get_network_stats").value, Json::parse("[21500,2150]"));
}

TEST(MonitorCommands, HardwareStatsFromTheProcessorAndMemoryCounters) {
  FixtureHost f;
  f.set_cpu(30, 90);  // 30 of 120 ticks busy since startup
  // Used memory is total less available, in bytes: (1000 - 250) * 1024 = 768000, of 1000 * 1024 =
  // 1024000.
  EXPECT_EQ(f.call("get_hardware_stats").value, Json::parse("[25.0,768000,1024000]"));

  f.proc.remove("meminfo");
  // With the memory file gone the command still answers, with both memory figures at zero rather
  // than the earlier ones.
  auto failed = f.call("get_hardware_stats").value;
  EXPECT_EQ(failed[1], 0);
  EXPECT_EQ(failed[2], 0);
}

TEST(MonitorCommands, LatencyAnswersMillisecondsOrTimeout) {
  test_support::LoopbackListener listener;
  auto answer = FixtureHost(listener.endpoint()).call("get_network_latency");
  ASSERT_TRUE(answer.ok);
  EXPECT_TRUE(answer.value.is_number_unsigned());

  test_support::LoopbackListener closed(/*listening=*/false);
  answer = FixtureHost(closed.endpoint()).call("get_network_latency");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, "Timeout");

  // An endpoint that does not parse gives the page the same answer as a failed connect.
  EXPECT_EQ(FixtureHost("not an endpoint").call("get_network_latency").value, "Timeout");
}

}  // namespace
}  // namespace twl
