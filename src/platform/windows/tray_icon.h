#pragma once
// The tray icon with Shell_NotifyIcon and its native menu. Made on a thread that runs a message
// loop (the window thread); its handlers run there. The menu opens when the right button is
// released and also when the left one is released over the icon. After the taskbar restarts,
// the icon is added again.
#include <functional>
#include <string>
#include <vector>

#include "core/result.h"

typedef struct HICON__* HICON;
typedef struct HWND__* HWND;

namespace twl {

struct TrayIconItem {
  std::string id;
  std::string text;  // UTF-8
};

enum class TrayButton { Left, Right, Middle };

struct TrayIconOptions {
  HICON icon = nullptr;
  std::string tooltip;  // UTF-8, at most 127 UTF-16 units are shown
  std::vector<TrayIconItem> items;
  std::function<void(const std::string& id)> on_menu;
  // A click of a button, on press (`down`) and on release.
  std::function<void(TrayButton button, bool down)> on_click;
};

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Fails with why the menu, its window or the icon could not be made.
  Result<void> create(TrayIconOptions options);
  // Removes the icon; false when the system refused.
  bool remove();
  // New texts for the tooltip and the menu's items (in the order they were made; missing ones
  // keep theirs); false when the system refused one.
  bool relabel(const std::string& tooltip, const std::vector<std::string>& item_texts);
  // The menu item's text as the menu holds it, "" when there is none (for tests).
  std::string item_text(std::size_t index) const;
  const std::string& tooltip() const { return options_.tooltip; }

  // The window that receives the icon's messages (for tests).
  HWND window() const { return window_; }
  static constexpr unsigned callback_message = 0x8000 + 0x54;  // WM_APP + 'T'
  static constexpr unsigned first_item_command = 0x100;

 private:
  static long long __stdcall procedure(HWND window, unsigned message, unsigned long long w,
                                       long long l);
  long long handle(unsigned message, unsigned long long w, long long l);
  bool add();
  void show_menu();

  TrayIconOptions options_;
  HWND window_ = nullptr;
  void* menu_ = nullptr;  // HMENU
  unsigned taskbar_created_ = 0;
  bool added_ = false;
};

}  // namespace twl
