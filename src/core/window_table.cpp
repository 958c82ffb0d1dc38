#include "core/window_table.h"

#include "core/window_labels.h"

namespace twl {

const std::array<WindowRow, 2>& window_table() {
  // The island stays resizable for the window system: its size hints would otherwise stop the
  // animation's native resizes; it has no frame to drag anyway.
  static constexpr std::array<WindowRow, 2> rows{
      WindowRow{.label = window_labels::main_panel,
                .path = "/",
                .title = HostText::main_panel_title,
                .width = 700,
                .height = 550,
                .centred = true,
                .resizable = false,
                .decorated = true,
                .transparent = false,
                .above = false,
                .skip_taskbar = false,
                .on_close = OnClose::Hide,
                .text_scale = TextScale::Page},
      WindowRow{.label = window_labels::island,
                .path = "/widget",
                .title = HostText::island_title,
                .width = 210,
                .height = 36,
                .centred = false,
                .resizable = true,
                .decorated = false,
                .transparent = true,
                .above = true,
                .skip_taskbar = true,
                // Shown and hidden by its page alone, which knows whether it should be seen.
                .on_close = OnClose::Ignore,
                // Its capsule sizes are fixed; its texts end in an ellipsis where they must.
                .text_scale = TextScale::TextOnly},
  };
  return rows;
}

const WindowRow* window_row(std::string_view label) {
  for (const auto& row : window_table())
    if (row.label == label) return &row;
  return nullptr;
}

}  // namespace twl
