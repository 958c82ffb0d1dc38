#pragma once
// The desktop's larger text for GTK windows: WebKitGTK zooms every page by GDK's font resolution
// (GTK's Xft DPI setting times GDK_DPI_SCALE) over 96. A window whose row follows the text as a
// page grows by that factor; one that follows it for text only keeps its size and has its view
// zoom the text alone.
#include <webkit2/webkit2.h>

#include "core/text_scale.h"
#include "core/window_table.h"

namespace twl {

double desktop_text_scale();

// The window's logical size for the desktop's text scale, within the primary monitor's work
// area less the frame.
LogicalSize text_scaled_window_size(const WindowRow& row);

// The settings the row's view takes (a new reference): the shared ones, or for a row that follows
// the text only, a copy of them zooming text alone.
WebKitSettings* settings_for_text_scale(WebKitSettings* shared, const WindowRow& row);

}  // namespace twl
