#pragma once
// When the island may put itself back on top: never over an open menu or a full-screen
// application, always when nothing is in front. Fed plain data by each window-system backend.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/island_window.h"

namespace twl {

enum class ForegroundKind { PopupMenu, Desktop, Other };

// Window-class names that mark a popup menu ("#32768") and the desktop ("Progman", "WorkerW"),
// compared exactly; for backends that identify windows by class.
ForegroundKind foreground_kind_from_class_name(std::string_view class_name);

struct ForegroundWindow {
  ForegroundKind kind = ForegroundKind::Other;
  ScreenRect rect;     // the window's outer rectangle
  ScreenRect monitor;  // the full rectangle of the monitor nearest to it, not its work area
};

// Nothing in front raises the island; a menu in front leaves it alone; so does a window that
// covers its monitor exactly, unless that window is the desktop, or unless the island's own
// monitor (`island_monitor`, its full rectangle) is known and is another one: a full-screen
// video on one monitor leaves the island on another on top. Monitors that overlap (mirrored
// ones) count as the same.
bool should_raise_island(const std::optional<ForegroundWindow>& foreground,
                         const std::optional<ScreenRect>& island_monitor = std::nullopt);

// The monitor sharing the largest area with `window`; when none overlaps, the closest one (the
// first on ties). Nothing for an empty list.
std::optional<std::size_t> nearest_monitor(const ScreenRect& window,
                                           std::span<const ScreenRect> monitors);

}  // namespace twl
