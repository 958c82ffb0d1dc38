/*
 * Feeds the switch reader from a map instead of the process environment, and checks which values
 * turn a switch on and how the pages folder is passed through.
 */
#include "core/developer_switches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace twl {
namespace {

// The lookup returns pointers into the strings of env. That holds because the map lives until the
// call ends and ui_dir is a string with its own copy.
DeveloperSwitches read(const std::map<std::string, std::string>& env) {
  return read_developer_switches([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(DeveloperSwitches, OnOnlyForExactlyOne) {
  struct Case {
    const char* value;
    bool on;
  };
  for (auto [value, on] : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"true", false},
                           Case{"1 ", false}, Case{"yes", false}}) {
    auto s =
        read({{"TWL_DEV_CONSOLE", value}, {"TWL_BENCH_ECHO", value}, {"TWL_BENCH_COUNT", value}});
    EXPECT_EQ(s.console, on) << '"' << value << '"';
    EXPECT_EQ(s.bench_echo, on) << '"' << value << '"';
    EXPECT_EQ(s.bench_count, on) << '"' << value << '"';
  }
  // With an empty map each lookup gives null, the unset case.
  auto none = read({});
  EXPECT_FALSE(none.console || none.bench_echo || none.bench_count);
  EXPECT_TRUE(none.ui_dir.empty());
}

TEST(DeveloperSwitches, PagesFolderAsGiven) {
  EXPECT_EQ(read({{"TWL_UI_DIR", "/tmp/my pages"}}).ui_dir, "/tmp/my pages");
  EXPECT_EQ(read({{"TWL_UI_DIR", ""}}).ui_dir, "");  // empty: the bundle
}

}  // namespace
}  // namespace twl
