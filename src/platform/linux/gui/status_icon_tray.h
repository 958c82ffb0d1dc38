#pragma once
// The tray icon on X11 trays (XEmbed system tray protocol).
#include <gtk/gtk.h>

#include "core/result.h"
#include "platform/linux/gui/tray_menu.h"

namespace twl {

// Fails when the icon cannot be created; otherwise answers how to give it new texts (its menu
// is relabelled by its owner).
Result<TrayRelabel> create_status_icon_tray(GdkPixbuf* icon, const std::string& tooltip,
                                            GtkMenu* menu, const TrayHandlers& handlers);

}  // namespace twl
