#pragma once
// Hosts for tests, built from values: every outside endpoint at a closed loopback port, the
// Linux monitors on fixture trees (empty until a test writes into them) with a sound server that
// is not there, no media session, no window system and no audio capture. Nothing is read from
// the environment and nothing leaves the machine.
#include <sstream>
#include <string>

#include "app/backends.h"
#include "platform/linux/curl_http_client.h"
#include "support/fixture_tree.h"

namespace twl::testing {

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

}  // namespace twl::testing
