#pragma once
// The tray icon: the application icon with a one-item menu.
#include <functional>
#include <string>

namespace twl {

struct TrayMenuItem {
  const char* id;
  const char* text;
};

inline constexpr TrayMenuItem quit_item{"quit", "强制退出"};

// What the tray reports; both run on the UI thread.
struct TrayHandlers {
  std::function<void(const std::string& item_id)> menu_item;
  std::function<void()> left_click;  // press or release alike
};

}  // namespace twl
