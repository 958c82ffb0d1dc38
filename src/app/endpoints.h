#pragma once
// The program's outside addresses: built-in defaults, each overridden by an environment
// variable. Read once per process, with the system's backends (backends.h); an invalid override
// is reported on standard error and leaves that setting invalid (empty), never the built-in
// address.
#include <ostream>
#include <string>

#include "core/endpoint_setting.h"
#include "core/lookup_variable.h"

namespace twl {

struct Endpoints {
  EndpointSetting probe;                  // TWL_PROBE_ENDPOINT, IPv4:port
  EndpointSetting itunes;                 // TWL_ITUNES_URL, base address
  EndpointSetting netease;                // TWL_NETEASE_URL, base address
  EndpointSetting netease_referer;        // TWL_NETEASE_REFERER
  EndpointSetting netease_default_cover;  // TWL_NETEASE_DEFAULT_COVER
  EndpointSetting deezer;                 // TWL_DEEZER_URL, base address
  EndpointSetting release;                // TWL_RELEASE_URL, the latest-release resource
};

// `lookup` answers a variable's value or null when it is unset.
Endpoints read_endpoints(const LookupVariable& lookup, std::ostream& warnings);

// The process's settings, from its environment, invalid ones reported on standard error.
Endpoints endpoints_from_environment();

}  // namespace twl
