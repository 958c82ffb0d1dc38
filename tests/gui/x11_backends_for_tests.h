#pragma once
// Test hosts whose island commands reach real X windows: the fixture backends with the X11
// window control.
#include "app/backends.h"
#include "platform/linux/x11_window_control.h"
#include "support/test_backends.h"

namespace twl::test_support {

inline SystemBackends with_x11_window_control(SystemBackends backends) {
  backends.window_control = make_x11_window_control();
  return backends;
}

}  // namespace twl::test_support
