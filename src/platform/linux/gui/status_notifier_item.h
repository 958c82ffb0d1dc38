#pragma once
// The tray icon on StatusNotifierItem hosts: an item of our own on the session bus, with its
// menu exported as a dbusmenu so that hosts which draw the menu themselves show it too.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include "core/result.h"
#include "platform/linux/gui/tray_menu.h"

namespace twl {

inline constexpr const char* sni_watcher_name = "org.kde.StatusNotifierWatcher";

// True when a watcher owns its name on `bus`.
bool status_notifier_watcher_present(GDBusConnection* bus);

// Exports and registers the item; fails when the bus or the watcher refuses, otherwise answers
// how to give it new texts (the hosts are told; `menu` is relabelled by its owner).
// Activate (a left click) calls `handlers.left_click`; ContextMenu (a right click) pops up
// `menu` at the pointer; a click on the exported menu item calls `handlers.menu_item`.
Result<TrayRelabel> create_status_notifier_item(GDBusConnection* bus, GdkPixbuf* icon,
                                                const TrayTexts& texts, GtkMenu* menu,
                                                const TrayHandlers& handlers);

}  // namespace twl
