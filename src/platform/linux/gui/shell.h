#pragma once
// The desktop on GTK 3 + WebKitGTK: a window with a webview per window table row, the bridge
// script and its message handler, the tray, and the window registry that native code (on any
// thread) uses to find the windows by label.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "core/developer_switches.h"
#include "core/page_event_queue.h"
#include "platform/desktop_shell.h"
#include "platform/linux/gui/monitor_watch.h"

namespace twl {

struct ShellWindow {
  std::string label;
  GtkWindow* window = nullptr;  // null once destroyed
  WebKitWebView* view = nullptr;
  // Read by other threads through the registry; written on the GTK thread.
  std::atomic<NativeWindow> xid{0};
  std::atomic<double> scale{1.0};
  std::atomic<bool> visible{false};
  // Moved by the program at least once (GTK thread).
  bool placed = false;
  // A page held back until its start (PageStart); empty once it loads.
  std::string waiting_uri;
  PageStart start;
  // Events for the page, kept while it has not loaded. GTK thread only.
  PageEventQueue events;
};

class GtkShell final : public DesktopShell {
 public:
  // GTK must be initialised.
  explicit GtkShell(DeveloperSwitches switches);
  GtkShell(const GtkShell&) = delete;
  GtkShell& operator=(const GtkShell&) = delete;

  void set_message_handler(MessageHandler handler) override { handler_ = std::move(handler); }
  void set_texts(const ShellTexts& texts) override;
  Result<void> create_window(const WindowRow& row) override {
    return create_window_with_start(row, {});
  }
  Result<void> create_window_with_start(const WindowRow& row, const PageStart& start) override;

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
  void set_monitors_changed_handler(std::function<void()> handler) override;
  LogicalSize inner_size(std::string_view label) override;
  LogicalSize screen_size(std::string_view label) override;
  void resize(std::string_view label, LogicalSize size) override;
  void move(std::string_view label, LogicalPoint at) override;
  void start_drag(std::string_view label) override;
  void popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x, int y,
                  std::function<void(std::optional<std::string>)> done) override;

  void deliver(const std::string& event, const std::string& payload_json) override;
  void post(std::function<void()> work) override;
  Result<void> open_uri(const std::string& uri) override;
  Result<void> create_tray(const TrayHandlers& handlers) override;
  void run() override;

  NativeWindow native_window(std::string_view label) override;
  std::optional<double> scale_factor(std::string_view label) override;
  bool is_visible(std::string_view label) override;

 private:
  Result<void> create_context();
  // The steps of create_window_with_start, in their order.
  Result<WebKitUserContentManager*> bridge_content(ShellWindow& w);
  Result<void> create_view(ShellWindow& w, const WindowRow& row, WebKitUserContentManager* content);
  void create_toplevel(ShellWindow& w, const WindowRow& row);
  void follow_toplevel(ShellWindow& w, OnClose on_close);
  void start_page(ShellWindow& w, const WindowRow& row, const PageStart& start);
  ShellWindow* find(std::string_view label);
  GtkWindow* window(std::string_view label);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer data);

  DeveloperSwitches switches_;
  MessageHandler handler_;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebView* first_view_ = nullptr;
  // Stable addresses: signal handlers hold them. The list is complete before any other thread
  // reads it: every window is made on the GTK thread before the host publishes this registry
  // (Host::attach_windows) and starts its threads, and none is added or removed afterwards. So
  // the registry's readers on other threads walk it without a lock and touch only the atomic
  // members.
  std::list<ShellWindow> windows_;
  std::unique_ptr<MonitorWatch> monitor_watch_;
  // The desktop is a Wayland session (the program still talks X11, through XWayland).
  bool wayland_session_;
  ShellTexts texts_ = shell_texts(Language::Chinese);
  // The tray, once made: its menu and how to relabel the icon.
  GtkMenu* tray_menu_ = nullptr;
  std::function<void(const TrayTexts&)> relabel_tray_;
};

}  // namespace twl
