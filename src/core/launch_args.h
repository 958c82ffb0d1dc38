#pragma once
// The host's command line: what a launch asks for before any display or instance lock is
// touched, and the one argument the running program acts on.
#include <span>
#include <string>
#include <string_view>

namespace twl {

inline constexpr const char* autostart_arg = "--autostart";
// A developer session's host event, handed to the running instance: --dev-emit EVENT JSON.
inline constexpr const char* dev_emit_arg = "--dev-emit";

enum class LaunchAction { run, help, version, usage_error };

struct LaunchRequest {
  LaunchAction action = LaunchAction::run;
  std::string error;  // for usage_error: what was wrong, for the user
};

// Left to right, the first of --help (-h), --version (-V) or an option the program does not
// know decides; otherwise the program runs. Arguments that are not options are ignored, as
// are the two values after --dev-emit and everything after "--".
LaunchRequest read_launch_args(std::span<const std::string> args);

// The text `tidewell --help` prints.
std::string launch_help_text(std::string_view program);

// True when any argument (program name excluded) is exactly "--autostart"; every other
// argument is ignored.
bool started_at_logon(std::span<const std::string> args);

}  // namespace twl
