#pragma once
// The tray's one-item menu and the icon both tray kinds show.
#include <gtk/gtk.h>

#include <string>

#include "platform/tray.h"

namespace twl {

// The menu holding `quit_item`; null when it cannot be built.
GtkMenu* build_tray_menu(const TrayHandlers& handlers);

// The embedded application icon; null with `error` set when it is missing.
GdkPixbuf* load_app_icon(std::string& error);

}  // namespace twl
