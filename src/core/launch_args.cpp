/*
 * Sorts the command line in one pass into an action and a list of complaint lines, and builds the
 * help text. A separate scan answers whether the autostart argument is present. Nothing here
 * prints or exits; acting on the result is left to the caller.
 */
#include "core/launch_args.h"

#include <algorithm>

namespace twl {

LaunchRequest read_launch_args(std::span<const std::string> args) {
  LaunchRequest request;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool option = options && a.size() >= 2 && a[0] == '-';  // "-" is not one
    if (option && a == "--") {
      options = false;
      continue;
    }
    // Returns a fresh request, so complaints gathered so far are dropped: "--no-such --help"
    // reports nothing ignored.
    if (option && (a == "--help" || a == "-h")) return {LaunchAction::help, {}};
    if (option && (a == "--version" || a == "-V")) return {LaunchAction::version, {}};
    if (option && a == autostart_arg) continue;
    // Needs the option and two values. With only "--dev-emit test-menu" left, the count is 2 and
    // both words are reported as ignored.
    if (option && a == dev_emit_arg && args.size() - i >= 3) {
      i += 2;  // the values are not options
      continue;
    }
    request.ignored.push_back((option ? "ignoring unknown option " : "ignoring argument ") + a);
  }
  return request;
}

std::string launch_help_text(std::string_view program) {
  const std::string p(program);
  return "Usage: " + p + " [--autostart]\n" + "  or:  " + p + " --help | --version\n" +
         "A desktop island: network speed, system load, media and notifications at the top\n"
         "centre of the screen, with a settings panel and a tray icon.\n"
         "\n"
         "  --autostart    start with the main panel hidden (as the start-at-logon entry does)\n"
         "  -h, --help     print this help and exit\n"
         "  -V, --version  print the version and exit\n"
         "\n"
         "Any other argument is ignored, with a line on standard error naming it.\n"
         "One instance per user: a later launch hands its arguments to the running one and\n"
         "exits 0. Exit status: 0 on success, 1 when the program cannot start.\n";
}

// Compares whole strings at any position and gives "--" no special meaning.
bool started_at_logon(std::span<const std::string> args) {
  return std::ranges::any_of(args, [](const std::string& a) { return a == autostart_arg; });
}

}  // namespace twl
