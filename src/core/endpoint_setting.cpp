/*
 * Checks the text of endpoint settings and chooses between an override and the built-in value.
 * resolve_endpoint leaves the checking to is_valid_endpoint, which either parses an IPv4 address
 * with its port or walks a URL from left to right: scheme, authority, then what may follow.
 */
#include "core/endpoint_setting.h"

#include <cctype>

#include "core/latency.h"

namespace twl {
namespace {

bool is_host_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// After "scheme://": the host (a name or IPv4 digits, or a bracketed IPv6 address) and an
// optional ":port"; answers what follows the authority, or nothing when it is malformed.
bool split_authority(std::string_view rest, std::string_view& tail) {
  std::size_t i = 0;
  if (!rest.empty() && rest[0] == '[') {
    auto close = rest.find(']');
    // No closing bracket, or nothing between the two.
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : rest.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    i = close + 1;
  } else {
    while (i < rest.size() && is_host_char(rest[i])) ++i;
    if (i == 0) return false;
  }
  if (i < rest.size() && rest[i] == ':') {
    std::size_t start = ++i;
    unsigned port = 0;
    // At most five digits are read, so port cannot overflow. Of 123456 it takes 12345 and leaves
    // the 6 in the tail, where is_url refuses it.
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])) && i - start < 5) {
      port = port * 10 + static_cast<unsigned>(rest[i] - '0');
      ++i;
    }
    if (i == start || port == 0 || port > 65535) return false;
  }
  tail = rest.substr(i);
  return true;
}

bool strip_scheme(std::string_view& text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.substr(0, scheme.size()) == scheme) {
      text.remove_prefix(scheme.size());
      return true;
    }
  }
  return false;
}

bool is_url(std::string_view text, bool base_only) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  if (!strip_scheme(text)) return false;
  std::string_view tail;
  if (!split_authority(text, tail)) return false;
  if (base_only) return tail.empty() || tail == "/";
  // A rest that starts with @ or # is refused, so neither a user name before the host nor a
  // fragment right after it gets through.
  return tail.empty() || tail[0] == '/' || tail[0] == '?';
}

}  // namespace

bool is_valid_endpoint(std::string_view text, EndpointForm form) {
  switch (form) {
    case EndpointForm::Ipv4Port:
      return parse_ipv4_endpoint(text).has_value();
    case EndpointForm::BaseUrl:
      return is_url(text, true);
    case EndpointForm::Url:
      return is_url(text, false);
  }
  return false;
}

EndpointSetting resolve_endpoint(const char* override_value, std::string_view builtin,
                                 EndpointForm form) {
  // The built-in value is returned as it stands, without the check an override gets.
  if (override_value == nullptr) return {std::string(builtin), true};
  // A bad override does not fall back to the built-in value: the caller gets an empty text and
  // false.
  if (!is_valid_endpoint(override_value, form)) return {"", false};
  std::string value = override_value;
  // Paths are appended to a base address: "http://h:1/" + "/search" would double the slash.
  if (form == EndpointForm::BaseUrl && !value.empty() && value.back() == '/') value.pop_back();
  return {value, true};
}

}  // namespace twl
