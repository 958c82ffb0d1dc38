#pragma once
// The window table: the windows the shell makes, each with a webview on one page route.
// Sizes are logical pixels.
#include <array>
#include <string_view>

#include "core/host_texts.h"

namespace twl {

struct WindowRow {
  std::string_view label;
  std::string_view path;  // the page route on the pages' own origin
  HostText title;         // in the program's language: shell_texts.h
  int width, height;
  bool centred, resizable, decorated, transparent, above, skip_taskbar;
  bool close_hides;  // a close request hides the window instead
};

const std::array<WindowRow, 2>& window_table();
// Null for a label that names no row.
const WindowRow* window_row(std::string_view label);

}  // namespace twl
