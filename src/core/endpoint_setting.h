#pragma once
// An outside address that a user or a test may override. An override that is set but empty or
// malformed never falls back to the built-in address: the setting is then invalid, and whatever
// uses it fails as if the service could not be reached.
#include <string>
#include <string_view>

namespace twl {

enum class EndpointForm {
  Ipv4Port,  // "a.b.c.d:port"
  BaseUrl,   // http(s)://host[:port], nothing after the authority but an optional "/"
  Url,       // any http(s) address without blanks or control characters
};

struct EndpointSetting {
  std::string value;  // empty when invalid
  bool valid = true;
};

// `override_value` null: the built-in default, as it stands.
EndpointSetting resolve_endpoint(const char* override_value, std::string_view builtin,
                                 EndpointForm form);

bool is_valid_endpoint(std::string_view text, EndpointForm form);

}  // namespace twl
