#pragma once
// The tray's one-item menu and the icon both tray kinds show.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace twl {

struct TrayMenuItem {
  const char* id;
  const char* text;
};

inline constexpr TrayMenuItem quit_item{"quit", "强制退出"};

// What the tray reports; both run on the GTK thread.
struct TrayHandlers {
  std::function<void(const std::string& item_id)> menu_item;
  std::function<void()> left_click;  // press or release alike
};

// The menu holding `quit_item`; null when it cannot be built.
GtkMenu* build_tray_menu(const TrayHandlers& handlers);

// The embedded application icon; null with `error` set when it is missing.
GdkPixbuf* load_app_icon(std::string& error);

}  // namespace twl
