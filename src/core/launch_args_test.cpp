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

TEST(LaunchArgs, FirstDecidingOptionWins) {
  using A = LaunchAction;
  struct Case {
    std::vector<std::string> args;
    LaunchAction expected;
  };
  const Case cases[] = {
      {{}, A::run},
      {{"--autostart"}, A::run},
      {{"file", "-"}, A::run},  // not options: ignored, as a hand-over always did
      {{"--dev-emit", "test-menu", "null"}, A::run},
      {{"--dev-emit", "--help", "--version"}, A::run},  // the values are not options
      {{"--dev-emit", "test-menu"}, A::usage_error},
      {{"--help"}, A::help},
      {{"-h", "--version"}, A::help},
      {{"--autostart", "--version", "--help"}, A::version},
      {{"-V"}, A::version},
      {{"--", "--help"}, A::run},
      {{"--helpme"}, A::usage_error},
      {{"--Autostart"}, A::usage_error},
      {{"--autostart=1"}, A::usage_error},
      {{"-x", "--help"}, A::usage_error},
      {{"--autostart", "--no-such"}, A::usage_error},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const LaunchRequest request = read_launch_args(c.args);
    EXPECT_EQ(request.action, c.expected) << shown;
    EXPECT_EQ(request.error.empty(), c.expected != A::usage_error) << shown;
  }
}

TEST(LaunchArgs, UnknownOptionIsNamedAndHelpListsEveryOption) {
  const std::vector<std::string> args{"--autostart", "--frobnicate"};
  EXPECT_NE(read_launch_args(args).error.find("--frobnicate"), std::string::npos);
  const std::string help = launch_help_text("tidewell");
  for (const char* option : {"--autostart", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(help.rfind("Usage: tidewell ", 0), 0u);
}

}  // namespace
}  // namespace twl
