#pragma once
// The tray's one-item menu and the icon both tray kinds show.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "core/result.h"
#include "core/shell_texts.h"
#include "platform/tray.h"

namespace twl {

// Gives a tray that exists new texts; UI thread.
using TrayRelabel = std::function<void(const TrayTexts& texts)>;

// The menu holding the quit item, labelled `quit`; null when it cannot be built.
GtkMenu* build_tray_menu(const TrayHandlers& handlers, const std::string& quit);
// The quit item's new label.
void relabel_tray_menu(GtkMenu* menu, const std::string& quit);

// The embedded application icon (a reference the caller owns), or why it is missing.
Result<GdkPixbuf*> load_app_icon();

}  // namespace twl
