#pragma once
// Hosts for tests, built from values: every outside endpoint at a closed loopback port, no media
// session, no window system and no audio capture. On Linux the monitors are the real backends on
// fixture trees (empty until a test writes into them) with a sound server that is not there;
// on Windows they are stand-ins that read nothing. Nothing is read from the environment and
// nothing leaves the machine.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/backends.h"

#ifdef _WIN32
#include "platform/windows/winhttp_client.h"
#include "platform/windows/winsock_tcp_connector.h"
#else
#include "platform/linux/curl_http_client.h"
#include "support/fixture_tree.h"
#endif

namespace twl::test_support {

// Every outside endpoint at 127.0.0.1:9, where nothing listens; the probe at `probe`.
inline Endpoints loopback_endpoints(const std::string& probe = "127.0.0.1:9") {
  std::ostringstream unused_warnings;
  return read_endpoints(
      [&probe](const char* name) -> const char* {
        const std::string_view variable = name;
        if (variable == "TWL_PROBE_ENDPOINT") return probe.c_str();
        if (variable == "TWL_NETEASE_DEFAULT_COVER") return "http://127.0.0.1:9/default.jpg";
        return "http://127.0.0.1:9";
      },
      unused_warnings);
}

class NoMediaSessions final : public MediaSessions {
 public:
  std::vector<MediaSessionEntry> list() override { return {}; }
  bool is_playing(const std::string&) override { return false; }
  Result<MediaProperties> properties(const std::string&) override { return Error{"no session"}; }
  std::optional<Thumbnail> thumbnail(const std::string&) override { return std::nullopt; }
  void send(const std::string&, MediaControl) override {}
};

#ifdef _WIN32
// Monitors that read nothing, as a machine whose figures cannot be read at all.
class NoInterfaces final : public InterfaceTable {
 public:
  Result<void> read(std::vector<InterfaceRow>& rows) override {
    rows.clear();
    return {};
  }
};
class NoSystemCounters final : public SystemCounters {
 public:
  std::optional<CpuTimes> read_cpu() override { return std::nullopt; }
  std::optional<MemoryFigures> read_memory() override { return std::nullopt; }
};
class NoPowerSource final : public PowerSource {
 public:
  std::optional<PowerReading> read() override { return std::nullopt; }
};
class NoMasterVolume final : public MasterVolume {
 public:
  std::optional<float> read() override { return std::nullopt; }
};

struct FixtureSystem {
  SystemBackends backends(const std::string& probe = "127.0.0.1:9") const {
    SystemBackends b;
    b.endpoints = loopback_endpoints(probe);
    b.monitors.interface_table = std::make_unique<NoInterfaces>();
    b.monitors.system_counters = std::make_unique<NoSystemCounters>();
    b.monitors.tcp_connector = std::make_unique<WinsockTcpConnector>();
    b.monitors.power_source = std::make_unique<NoPowerSource>();
    b.monitors.master_volume = std::make_unique<NoMasterVolume>();
    b.media = {std::make_shared<NoMediaSessions>(), [] { return make_winhttp_client(); }};
    return b;
  }
};
#else
// The trees and the backends on them; the trees outlive every host built from them.
struct FixtureSystem {
  FixtureTree sys, proc, pulse;

  SystemBackends backends(const std::string& probe = "127.0.0.1:9") const {
    SystemBackends b;
    b.endpoints = loopback_endpoints(probe);
    b.monitors =
        linux_monitor_backends({sys.root(), proc.root(), "unix:" + pulse.root() + "/none", true});
    b.media = {std::make_shared<NoMediaSessions>(), [] { return make_curl_http_client(); }};
    return b;
  }
};
#endif

}  // namespace twl::test_support
