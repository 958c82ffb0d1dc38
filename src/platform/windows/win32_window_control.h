#pragma once
// The island commands on user32: SetWindowPos and GetWindowRect work on the outer rectangle
// directly, so a window's frame insets are always zero here.
#include <memory>
#include <string>

#include "platform/window_control.h"

namespace twl {

// Works on any window of the desktop, with no connection of its own to open.
std::shared_ptr<WindowControl> make_win32_window_control();

// The class name of a window (GetClassNameW, at most 256 units) as UTF-8, invalid UTF-16
// replaced by the replacement character; empty when it cannot be read.
std::string window_class_name(NativeWindow window);

// The island's native style, applied once while it is still hidden: the caption bits cleared
// (every other style bit kept), no border colour and square corners through DWM. Nothing is
// checked: a system that does not know the DWM attributes keeps its border and corners.
void apply_island_window_style(NativeWindow window);

}  // namespace twl
