/*
 * Runs the argument reader, the autostart scan and the help text against fixed inputs. The first
 * two use tables, where each row is a command line without the program name and its expected
 * result. Failure messages carry the arguments, so a broken row can be found without a debugger.
 */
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
    // Calling `front` on an empty vector is undefined, so the empty row gets a label of its own.
    EXPECT_EQ(started_at_logon(c.args), c.expected)
        << (c.args.empty() ? std::string("(none)") : c.args.front());
  }
}

TEST(LaunchArgs, HelpOrVersionDecidesAndEverythingElseIsIgnoredByName) {
  using A = LaunchAction;
  using V = std::vector<std::string>;
  struct Case {
    V args;
    LaunchAction expected;
    // The exact lines in argument order. Empty for help and version too, even when an unknown
    // option came first.
    V ignored;
  };
  // In the row with "--dev-emit --help --version" three arguments remain at index 0, so the index
  // jumps past both values and the action stays `run`.
  const Case cases[] = {
      {{}, A::run, {}},
      {{"--autostart"}, A::run, {}},
      {{"file", "-"}, A::run, {"ignoring argument file", "ignoring argument -"}},
      {{"--dev-emit", "test-menu", "null"}, A::run, {}},
      {{"--dev-emit", "--help", "--version"}, A::run, {}},  // the values are not options
      {{"--dev-emit", "test-menu"},
       A::run,
       {"ignoring unknown option --dev-emit", "ignoring argument test-menu"}},
      {{"--help"}, A::help, {}},
      {{"-h", "--version"}, A::help, {}},
      {{"--autostart", "--version", "--help"}, A::version, {}},
      {{"-V"}, A::version, {}},
      {{"--no-such", "--help"}, A::help, {}},
      {{"--", "--help"}, A::run, {"ignoring argument --help"}},
      {{"--helpme"}, A::run, {"ignoring unknown option --helpme"}},
      {{"--Autostart"}, A::run, {"ignoring unknown option --Autostart"}},
      {{"--autostart=1", "--autostart"}, A::run, {"ignoring unknown option --autostart=1"}},
      {{"--display=:1", "-x"},
       A::run,
       {"ignoring unknown option --display=:1", "ignoring unknown option -x"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const LaunchRequest request = read_launch_args(c.args);
    EXPECT_EQ(request.action, c.expected) << shown;
    EXPECT_EQ(request.ignored, c.ignored) << shown;
  }
}

TEST(LaunchArgs, HelpListsEveryOption) {
  const std::string help = launch_help_text("tidewell");
  // Only the long spellings are looked for.
  for (const char* option : {"--autostart", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // With position 0, `rfind` can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(help.rfind("Usage: tidewell ", 0), 0u);
}

}  // namespace
}  // namespace twl
