#pragma once
// The tray icon on X11 trays (XEmbed system tray protocol).
#include <gtk/gtk.h>

#include "core/result.h"
#include "platform/linux/gui/tray_menu.h"

namespace twl {

// Fails when the icon cannot be created.
Result<void> create_status_icon_tray(GdkPixbuf* icon, const char* tooltip, GtkMenu* menu,
                                     const TrayHandlers& handlers);

}  // namespace twl
