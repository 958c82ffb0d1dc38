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
// the text only, a copy of them of its own.
WebKitSettings* settings_for_text_scale(WebKitSettings* shared, const WindowRow& row);
// Has the view of a row that follows the text only zoom text alone. Called once the view is
// made: WebKitGTK ignores the setting when the view is made with it. Where the engine cannot
// (no compositing), the view is drawn as at 100 % instead.
void zoom_text_only_if_asked(WebKitWebView* view, const WindowRow& row);

}  // namespace twl
