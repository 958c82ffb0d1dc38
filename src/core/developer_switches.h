#pragma once
// The developer switches, read once from the environment at start-up:
//   TWL_DEV_CONSOLE=1  the pages' console to standard output, the inspector and the page
//                      context menu allowed, and later launches may send host events (tests)
//   TWL_BENCH_ECHO=1   a bare message echo beside the bridge, the benchmark's yardstick
//   TWL_BENCH_COUNT=1  a line on standard error for each bridge message, the benchmark's count
//   TWL_UI_DIR=folder  the pages served from a folder instead of the embedded bundle
#include <string>

#include "core/lookup_variable.h"

namespace twl {

struct DeveloperSwitches {
  bool console = false;
  bool bench_echo = false;
  bool bench_count = false;
  std::string ui_dir;  // empty: the embedded bundle
};

// `lookup` answers a variable's value, null when unset. Switches are on only for exactly "1".
DeveloperSwitches read_developer_switches(const LookupVariable& lookup);
// From this process's environment.
DeveloperSwitches developer_switches_from_environment();

}  // namespace twl
