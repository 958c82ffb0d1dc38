#pragma once
// The desktop on Win32: a native window per window table row with its page from the page
// engine, the UI thread's queue, popup menus, the tray icon, and the window registry that
// native code (on any thread) uses to find the windows by label. Made, used and destroyed on
// the UI thread, which must run run() (or another message loop) for pages, posts and menus.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/developer_switches.h"
#include "core/page_event_queue.h"
#include "platform/desktop_shell.h"
#include "platform/windows/gui/page_engine.h"
#include "platform/windows/gui/ui_thread_queue.h"

typedef struct HICON__* HICON;

namespace twl {

class TrayIcon;

struct Win32ShellOptions {
  DeveloperSwitches switches;
  // The windows' and the tray's icon, owned by the caller; without it no tray can be made.
  HICON icon = nullptr;
  // A window's page could not be made (the engine answered an error); on the UI thread.
  std::function<void(const std::string& label, const std::string& error)> on_page_error;
};

class Win32Shell;

struct Win32ShellWindow {
  Win32Shell* shell = nullptr;
  WindowRow row;
  HWND window = nullptr;  // null once destroyed
  // Null until the engine has made it: events delivered before then are kept for it (the
  // page's bridge keeps those that come before the page listens).
  std::unique_ptr<PageView> view;
  PageEventQueue events;
  // Read by other threads through the registry; written on the UI thread.
  std::atomic<NativeWindow> native{0};
  std::atomic<unsigned> dpi{96};
  // The system's text size, for a window that follows it as a page (UI thread only).
  double text_scale = 1.0;
  std::atomic<bool> visible{false};
  // UI thread only: inside the system's move or size loop (a drag), and a DPI change during it
  // that the host is still to hear of.
  bool in_move_loop = false;
  bool tell_host_after_move = false;
  // Moved by the program at least once.
  bool placed = false;
};

class Win32Shell final : public DesktopShell {
 public:
  Win32Shell(std::unique_ptr<PageEngine> engine, Win32ShellOptions options);
  ~Win32Shell() override;
  Win32Shell(const Win32Shell&) = delete;
  Win32Shell& operator=(const Win32Shell&) = delete;

  // Fails when the shell could not make its UI thread queue (then nothing works).
  const Result<void>& started() const { return started_; }

  void set_message_handler(MessageHandler handler) override { handler_ = std::move(handler); }
  void set_texts(const ShellTexts& texts) override;
  Result<void> create_window(const WindowRow& row) override;

  bool has_window(std::string_view label) override { return find(label) != nullptr; }
  void show(std::string_view label) override;
  void hide(std::string_view label) override;
  void present(std::string_view label) override;
  void restore(std::string_view label) override;
  void focus(std::string_view label) override;
  void set_above(std::string_view label, bool above) override;
  int scale(std::string_view label) override;
  std::optional<MonitorArea> monitor_of(std::string_view label) override;
  std::optional<ScreenRect> placed_frame(std::string_view label) override;
  std::vector<MonitorArea> monitors() override;
  // The handler hears of a change once, after the messages that tell of it: the monitors are
  // read again and compared, so a message that changed nothing calls nothing.
  void set_monitors_changed_handler(std::function<void()> handler) override;
  LogicalSize inner_size(std::string_view label) override;
  LogicalSize screen_size(std::string_view label) override;
  void resize(std::string_view label, LogicalSize size) override;
  void move(std::string_view label, LogicalPoint at) override;
  void start_drag(std::string_view label) override;
  // The menu runs from the UI thread's queue, not inside the page message that asked for it:
  // its modal loop must not run within the engine's own message handler.
  void popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x, int y,
                  std::function<void(std::optional<std::string>)> done) override;

  void deliver(const std::string& event, const std::string& payload_json) override;
  void post(std::function<void()> work) override { queue_.post(std::move(work)); }
  Result<void> open_uri(const std::string& uri) override;
  Result<void> create_tray(const TrayHandlers& handlers) override;
  // Until WM_QUIT.
  void run() override;

  NativeWindow native_window(std::string_view label) override;
  std::optional<double> scale_factor(std::string_view label) override;
  bool is_visible(std::string_view label) override;

  // The tray icon's message window, null without a tray (for tests).
  HWND tray_window() const;
  // The tray icon itself, null without a tray (for tests).
  const TrayIcon* tray() const { return tray_.get(); }

 private:
  static long long __stdcall procedure(HWND window, unsigned message, unsigned long long w,
                                       long long l);
  long long handle(Win32ShellWindow& w, unsigned message, unsigned long long wp, long long lp);
  Win32ShellWindow* find(std::string_view label);
  HWND window(std::string_view label);
  void place_new_window(Win32ShellWindow& w);
  void request_view(Win32ShellWindow& w);
  // Reads the monitors again from the UI thread's queue, once for any number of requests
  // before it runs; `tell_anyway` calls the handler even when they look the same (a window the
  // host places changed DPI).
  void recheck_monitors(bool tell_anyway);

  Win32ShellOptions options_;
  std::unique_ptr<PageEngine> engine_;  // outlives the views
  MessageHandler handler_;
  UiThreadQueue queue_;
  Result<void> started_;
  std::unique_ptr<TrayIcon> tray_;
  // UI thread only.
  std::function<void()> monitors_changed_;
  std::vector<MonitorArea> known_monitors_;
  bool monitor_check_posted_ = false;
  bool monitor_check_tells_anyway_ = false;
  ShellTexts texts_ = shell_texts(Language::Chinese);
  // Stable addresses: the windows' procedures hold them. The mutex guards the list's shape
  // against the registry's readers on other threads.
  std::mutex windows_mutex_;
  std::list<Win32ShellWindow> windows_;
};

}  // namespace twl
