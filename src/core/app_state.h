#pragma once
// The shell-managed native state: each field behind its own mutex; no path holds two.
#include "core/guarded.h"
#include "core/hardware.h"
#include "core/network.h"

namespace twl {

struct AppState {
  Guarded<InterfaceList> interfaces;
  Guarded<SystemInfo> system_info;
};

}  // namespace twl
