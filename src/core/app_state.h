#pragma once
// The shell-managed native state: two fields, each behind its own mutex; no path holds both.
#include "core/guarded.h"
#include "core/hardware.h"
#include "core/network.h"

namespace twl {

struct AppState {
  Guarded<InterfaceList> interfaces;
  Guarded<SystemInfo> system_info;
};

}  // namespace twl
