#pragma once
// The one-time setup after both windows exist and before the event loop: background threads,
// the main panel, the tray icon and its menu, close-to-hide and the island's frameless style.
#include <span>
#include <string>

#include "platform/linux/gui/shell.h"

namespace twl {

// Empty on success, else the error that stops startup.
std::string run_setup_step(Shell& shell, std::span<const std::string> args);

}  // namespace twl
