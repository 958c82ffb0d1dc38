#pragma once
// The tray icon: the application icon with a one-item menu. Its texts are the shell's
// (core/shell_texts.h), in the program's language.
#include <functional>
#include <string>

namespace twl {

// The menu's one item.
inline constexpr const char* tray_quit_id = "quit";

// What the tray reports; both run on the UI thread.
struct TrayHandlers {
  std::function<void(const std::string& item_id)> menu_item;
  std::function<void()> left_click;  // press or release alike
};

}  // namespace twl
