#include "core/launch_args.h"

#include <algorithm>

namespace twl {

bool started_at_logon(std::span<const std::string> args) {
  return std::ranges::any_of(args, [](const std::string& a) { return a == autostart_arg; });
}

}  // namespace twl
