#include "core/launch_args.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

TEST(LaunchArgs, AutostartFlagIsExactAndAnywhere) {
  struct Case {
    std::vector<std::string> args;
    bool expected;
  };
  const Case cases[] = {
      {{}, false},
      {{"--autostart"}, true},
      {{"--autostart", "x"}, true},
      {{"a", "b", "--autostart"}, true},
      {{"--Autostart"}, false},
      {{"--AUTOSTART"}, false},
      {{"--autostart=1"}, false},
      {{"--autostart "}, false},
      {{"-autostart", "autostart"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(started_at_logon(c.args), c.expected)
        << (c.args.empty() ? std::string("(none)") : c.args.front());
  }
}

}  // namespace
}  // namespace twl
