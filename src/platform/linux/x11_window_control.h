#pragma once
// The island commands on X11 (x11_window_control.cpp says how each rule maps onto X).
#include <memory>

#include "platform/window_control.h"

namespace twl {

// Connects to the X display on first use; when it cannot, every call does nothing and reads
// nothing.
std::shared_ptr<WindowControl> make_x11_window_control();

}  // namespace twl
