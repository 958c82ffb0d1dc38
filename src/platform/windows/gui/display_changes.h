#pragma once
// What the shell makes of the messages that tell of monitor and DPI changes, apart from the
// calls that act on it, so the choices can be checked without a desktop.
#include <cstdint>
#include <vector>

#include "core/island_window.h"
#include "platform/desktop_shell.h"

namespace twl {

// Whether the message may mean that monitors were added, removed, moved, rescaled or that the
// primary changed: the shell then reads them again and compares.
bool may_change_monitors(unsigned message, std::uintptr_t wparam);

// Same monitors, same order, same rectangles, scales and primary.
bool same_monitors(const std::vector<MonitorArea>& a, const std::vector<MonitorArea>& b);

enum class TellHost {
  no,             // the system's rectangle is the whole answer
  now,            // the host re-places the window by its rule at once
  after_the_move  // the user drags it: once the drag ends, so the drag is not fought
};

struct DpiChange {
  unsigned dpi;      // the window's DPI from now on
  ScreenRect outer;  // where the window goes at once
  TellHost tell_host;
};

struct DpiChangeRequest {
  unsigned old_dpi;
  std::uintptr_t wparam;  // the message's: the new DPI in both halves of its low 32 bits
  ScreenRect suggested;   // the system's rectangle for the new DPI
  ScreenRect current;     // the window's outer rectangle before the change
  // A frameless window the host sizes from its page and places itself (the island).
  bool placed_by_host;
  bool in_move_loop;
};

// A normal window takes the system's rectangle. A window the host places keeps its page's CSS
// size at the new DPI exactly (the system scales the whole rectangle and may round it to other
// device pixels), centred where the system would put it and at its top, and the host is told so
// it can dock it again.
DpiChange plan_dpi_change(const DpiChangeRequest& request);

}  // namespace twl
