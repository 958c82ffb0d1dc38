#pragma once
// The host's command line: what a launch asks for before any display or instance lock is
// touched, and the one argument the running program acts on.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace twl {

inline constexpr const char* autostart_arg = "--autostart";
// A developer session's host event, handed to the running instance: --dev-emit EVENT JSON.
inline constexpr const char* dev_emit_arg = "--dev-emit";

enum class LaunchAction { run, help, version };

struct LaunchRequest {
  LaunchAction action = LaunchAction::run;
  // For a run: each argument the program does not act on, in order, as the line that names it
  // on standard error ("ignoring unknown option --foo").
  std::vector<std::string> ignored;
};

// Left to right, the first of --help (-h) or --version (-V) decides; otherwise the program
// runs. Everything but "--autostart" and "--dev-emit EVENT JSON" is ignored, and named so that
// a mistyped option does not pass unnoticed; "--" ends the options.
LaunchRequest read_launch_args(std::span<const std::string> args);

// The text `tidewell --help` prints.
std::string launch_help_text(std::string_view program);

// True when any argument (program name excluded) is exactly "--autostart"; every other
// argument is ignored.
bool started_at_logon(std::span<const std::string> args);

}  // namespace twl
