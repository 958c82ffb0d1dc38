#pragma once
// The native styles of a window table row.
#include "core/window_table.h"

namespace twl {

struct NativeWindowStyle {
  unsigned long style;     // GWL_STYLE
  unsigned long ex_style;  // GWL_EXSTYLE
};

// A decorated row gets a caption with the close and minimise buttons, and a sizing frame and a
// maximise button only when resizable. A frameless row is a popup with no frame: it has no
// border to drag, and SetWindowPos resizes it all the same. Topmost for `above`, a tool window
// (no taskbar button) for `skip_taskbar`, no redirection surface for `transparent` (the page's
// transparent parts then show what lies behind the window).
NativeWindowStyle native_window_style(const WindowRow& row);

}  // namespace twl
