/*
 * Turns environment variables into a DeveloperSwitches value through a lookup function, so a
 * caller can supply variables from somewhere other than the real environment.
 */
#include "core/developer_switches.h"

#include <cstdlib>
#include <string_view>

namespace twl {

DeveloperSwitches read_developer_switches(const LookupVariable& lookup) {
  auto on = [&](const char* name) {
    const char* value = lookup(name);
    // The null test has to come first: building a string_view from a null pointer is undefined.
    return value && std::string_view(value) == "1";
  };
  DeveloperSwitches switches;
  switches.console = on("TWL_DEV_CONSOLE");
  switches.bench_echo = on("TWL_BENCH_ECHO");
  switches.bench_count = on("TWL_BENCH_COUNT");
  if (const char* dir = lookup("TWL_UI_DIR")) switches.ui_dir = dir;
  return switches;
}

DeveloperSwitches developer_switches_from_environment() {
  return read_developer_switches([](const char* name) { return std::getenv(name); });
}

}  // namespace twl
