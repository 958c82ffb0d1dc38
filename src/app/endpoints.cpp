/*
 * Builds the whole set of endpoints in one pass: each variable is looked up, resolved against its
 * built-in address in the form that setting needs, and reported when the result is invalid. The
 * lookup and the warning stream come from the caller, so the process environment and a test's map
 * take the same path.
 */
#include "app/endpoints.h"

#include <cstdlib>
#include <iostream>

namespace twl {

Endpoints read_endpoints(const LookupVariable& lookup, std::ostream& warnings) {
  auto read = [&](const char* variable, std::string_view builtin, EndpointForm form) {
    EndpointSetting setting = resolve_endpoint(lookup(variable), builtin, form);
    // The invalid setting is still returned, so one bad variable does not stop the rest from being
    // read.
    if (!setting.valid) {
      warnings << "tidewell: " << variable
               << " is empty or malformed; that service is treated as unreachable\n";
    }
    return setting;
  };
  Endpoints e;
  e.probe = read("TWL_PROBE_ENDPOINT", "1.1.1.1:53", EndpointForm::Ipv4Port);
  e.itunes = read("TWL_ITUNES_URL", "https://itunes.apple.com", EndpointForm::BaseUrl);
  e.netease = read("TWL_NETEASE_URL", "https://music.163.com", EndpointForm::BaseUrl);
  e.netease_referer = read("TWL_NETEASE_REFERER", "https://music.163.com/", EndpointForm::Url);
  e.netease_default_cover = read(
      "TWL_NETEASE_DEFAULT_COVER",
      "http://p1.music.126.net/6y-UleORITEDbvrOLV0Q8A==/5639395138885805.jpg", EndpointForm::Url);
  e.deezer = read("TWL_DEEZER_URL", "https://api.deezer.com", EndpointForm::BaseUrl);
  e.release =
      read("TWL_RELEASE_URL", "https://api.github.com/repos/tidewell-app/tidewell/releases/latest",
           EndpointForm::Url);
  return e;
}

Endpoints endpoints_from_environment() {
  return read_endpoints([](const char* name) { return std::getenv(name); }, std::cerr);
}

}  // namespace twl
