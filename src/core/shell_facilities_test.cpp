#include "core/shell_facilities.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

TEST(ShellFacilities, OnlyGrantedNamesAreFacilities) {
  for (auto name :
       {"app_version", "autostart_is_enabled", "autostart_enable", "autostart_disable", "open_url",
        "menu_popup", "window_list", "window_current_monitor", "window_scale_factor",
        "window_inner_size", "window_set_size", "window_set_position", "window_set_always_on_top",
        "window_set_focus", "window_show", "window_hide", "window_restore", "window_start_drag",
        "release_url"})
    EXPECT_TRUE(is_shell_facility(name)) << name;
  for (auto name : {"", "window_close", "window_destroy", "App_version", "exit", "shell_execute",
                    "get_network_stats"})
    EXPECT_FALSE(is_shell_facility(name)) << name;
}

TEST(ShellFacilities, UrlSchemesThatMayOpen) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.invalid/releases", true},
      {"HTTP://example.invalid", true},
      {"mailto:someone@example.invalid", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"twl://localhost/", false},
      {"ftp://example.invalid", false},
      {"http:foo", false},
      {"https:///x", false},
      {"mailto:", false},
      {"", false},
      {"/usr/bin/xterm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_may_open(c.url), c.allowed) << c.url;
}

}  // namespace
}  // namespace twl
