#pragma once
// The tray icon on X11 trays (XEmbed system tray protocol).
#include <gtk/gtk.h>

#include <string>

#include "platform/linux/gui/tray_menu.h"

namespace twl {

// False with `error` set when the icon cannot be created.
bool create_status_icon_tray(GdkPixbuf* icon, const char* tooltip, GtkMenu* menu,
                             const TrayHandlers& handlers, std::string& error);

}  // namespace twl
