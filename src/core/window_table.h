#pragma once
// The window table: the windows the shell makes, each with a webview on one page route.
// Sizes are logical pixels.
#include <array>
#include <string_view>

#include "core/host_texts.h"

namespace twl {

// What a close request (the frame's button, Alt+F4, the window manager's delete) does. Neither
// destroys the window: the panel comes back from the tray, the island from its switch.
enum class OnClose { Hide, Ignore };

// How a window follows the desktop's larger text (text_scale.h). Page: the whole page is zoomed
// by the factor and the window grows by it too, so the layout stays as at 100 %. TextOnly: only
// the text grows; the window keeps its size and the page fits the larger text in it.
enum class TextScale { Page, TextOnly };

struct WindowRow {
  std::string_view label;
  std::string_view path;  // the page route on the pages' own origin
  HostText title;         // in the program's language: shell_texts.h
  int width, height;
  bool centred, resizable, decorated, transparent, above, skip_taskbar;
  OnClose on_close;
  TextScale text_scale;
};

const std::array<WindowRow, 2>& window_table();
// Null for a label that names no row.
const WindowRow* window_row(std::string_view label);

}  // namespace twl
