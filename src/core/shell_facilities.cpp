#include "core/shell_facilities.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace twl {

bool is_shell_facility(std::string_view name) {
  static constexpr std::array<std::string_view, 19> names{"app_version",
                                                          "autostart_is_enabled",
                                                          "autostart_enable",
                                                          "autostart_disable",
                                                          "open_url",
                                                          "menu_popup",
                                                          "window_list",
                                                          "window_current_monitor",
                                                          "window_scale_factor",
                                                          "window_inner_size",
                                                          "window_set_size",
                                                          "window_set_position",
                                                          "window_set_always_on_top",
                                                          "window_set_focus",
                                                          "window_show",
                                                          "window_hide",
                                                          "window_restore",
                                                          "window_start_drag",
                                                          "release_url"};
  return std::ranges::find(names, name) != names.end();
}

bool url_may_open(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::ranges::transform(scheme, scheme.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme != "http" && scheme != "https") return false;
  // An authority is required: "http:foo" or "https:///x" name no host.
  return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
}

}  // namespace twl
