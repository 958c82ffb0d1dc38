#pragma once
// The primitives a desktop backend gives the shell: windows with a webview made from the window
// table, shown, hidden and placed; events delivered to the pages; work posted to the UI thread;
// raw page messages handed to a handler (the bridge router); a tray; opening an address. The
// rules on top of them (routing, facilities, start-up order) are the program's own.
// Sizes and positions are the toolkit's logical pixels unless named physical.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge_router.h"
#include "core/developer_switches.h"
#include "core/island_window.h"
#include "core/result.h"
#include "core/shell_facilities.h"
#include "core/shell_texts.h"
#include "core/window_start.h"
#include "core/window_table.h"
#include "platform/tray.h"
#include "platform/window_registry.h"

namespace twl {

// A monitor's full rectangle in physical pixels, with its scale.
struct MonitorArea {
  int x, y, width, height, scale;
  bool primary = false;
};

struct MenuEntry {
  std::string id;
  std::string text;
  bool enabled = true;
};

class DesktopShell : public WindowRegistry {
 public:
  using MessageHandler = std::function<void(const PageMessage&, Dispatcher::Reply)>;

  // Set before the first window is made; called on the UI thread. A reply may be called from any
  // thread: the backend delivers it on the UI thread.
  virtual void set_message_handler(MessageHandler handler) = 0;
  // The windows' titles and the tray's texts: a window or tray made later takes them, and those
  // that exist are retitled and relabelled at once. Until the first call, Chinese. UI thread.
  virtual void set_texts(const ShellTexts& texts) = 0;
  // Makes the row's window, hidden but with a native window, its page loading.
  virtual Result<void> create_window(const WindowRow& row) = 0;
  // The same, its page starting as `start` says. A backend that cannot hold a page back loads it
  // at once.
  virtual Result<void> create_window_with_start(const WindowRow& row, const PageStart& /*start*/) {
    return create_window(row);
  }

  // The window operations below act on an existing window (has_window), UI thread only.
  virtual bool has_window(std::string_view label) = 0;
  virtual void show(std::string_view label) = 0;
  virtual void hide(std::string_view label) = 0;
  // Shown, restored from minimised and focused.
  virtual void present(std::string_view label) = 0;
  virtual void restore(std::string_view label) = 0;
  // Focuses a shown window; a hidden one stays hidden.
  virtual void focus(std::string_view label) = 0;
  virtual void set_above(std::string_view label, bool above) = 0;
  virtual int scale(std::string_view label) = 0;
  virtual std::optional<MonitorArea> monitor_of(std::string_view label) = 0;
  // The window's outer rectangle, physical pixels, once the program has moved it; nothing
  // before (where the system put a new window says nothing of where the user wants it).
  virtual std::optional<ScreenRect> placed_frame(std::string_view label) = 0;
  // Every monitor, physical pixels, in the system's order; empty when none can be read.
  virtual std::vector<MonitorArea> monitors() = 0;
  // Called on the UI thread after monitors were added, removed, moved, rescaled or the primary
  // changed; one handler, set before the first window is made.
  virtual void set_monitors_changed_handler(std::function<void()> handler) = 0;
  virtual LogicalSize inner_size(std::string_view label) = 0;
  // The whole screen (every monitor together).
  virtual LogicalSize screen_size(std::string_view label) = 0;
  virtual void resize(std::string_view label, LogicalSize size) = 0;
  virtual void move(std::string_view label, LogicalPoint at) = 0;
  // A move drag that follows the pointer until the button is released.
  virtual void start_drag(std::string_view label) = 0;
  // A popup menu at (x, y), logical pixels in the window's page; `done` gets the chosen id, or
  // nothing when the menu closed without a choice.
  virtual void popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x,
                          int y, std::function<void(std::optional<std::string>)> done) = 0;

  // Sends an event to every page of every window. UI thread only.
  virtual void deliver(const std::string& event, const std::string& payload_json) = 0;
  // Runs `work` on the UI thread, in order; callable from any thread.
  virtual void post(std::function<void()> work) = 0;

  // Hands the address to the desktop's default application.
  virtual Result<void> open_uri(const std::string& uri) = 0;
  virtual Result<void> create_tray(const TrayHandlers& handlers) = 0;
  // The UI thread's event loop; returns when it ends.
  virtual void run() = 0;
};

}  // namespace twl
