#pragma once
// The one command-line argument the host knows.
#include <span>
#include <string>

namespace twl {

inline constexpr const char* autostart_arg = "--autostart";

// True when any argument (program name excluded) is exactly "--autostart"; every other
// argument is ignored.
bool started_at_logon(std::span<const std::string> args);

}  // namespace twl
