#pragma once
// The tray's one-item menu and the icon both tray kinds show.
#include <gtk/gtk.h>

#include <string>

#include "core/result.h"
#include "platform/tray.h"

namespace twl {

// The menu holding `quit_item`; null when it cannot be built.
GtkMenu* build_tray_menu(const TrayHandlers& handlers);

// The embedded application icon (a reference the caller owns), or why it is missing.
Result<GdkPixbuf*> load_app_icon();

}  // namespace twl
