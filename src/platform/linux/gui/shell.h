#pragma once
// The webview shell on GTK 3 + WebKitGTK: the two windows of the window table, each with a
// webview on the page bundle, the bridge between pages and host, and the window registry that
// native code (on any thread) uses to find the windows by label.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "app/host.h"
#include "platform/linux/autostart.h"
#include "platform/window_registry.h"

namespace twl {

// TWL_DEV_CONSOLE=1: the pages' console goes to standard output, the inspector and the page
// context menu are allowed, and later launches may send test events.
bool developer_session();

struct ShellWindow {
  const char* label;
  GtkWindow* window = nullptr;  // null once destroyed
  WebKitWebView* view = nullptr;
  // Read by other threads through the registry; written on the GTK thread.
  std::atomic<NativeWindow> xid{0};
  std::atomic<double> scale{1.0};
  std::atomic<bool> visible{false};
};

class Shell final : public WindowRegistry {
 public:
  Shell(Host& host, const Dispatcher& dispatcher, const AutostartEntry& autostart);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Creates both windows, hidden and realized, with their pages loading; false with `error`
  // when a webview cannot be made.
  bool create_windows(std::string& error);

  ShellWindow* find(std::string_view label);
  GtkWindow* window(std::string_view label);
  // A close request on this window hides it instead.
  void install_close_to_hide(std::string_view label);
  // Show, restore from minimised and focus; a missing window is skipped.
  void present(std::string_view label);

  NativeWindow native_window(std::string_view label) override;
  std::optional<double> scale_factor(std::string_view label) override;
  bool is_visible(std::string_view label) override;

  // Sends an event to every page of both windows. GTK thread only.
  void deliver(const std::string& event, const std::string& payload_json);

  Host& host() { return host_; }
  const AutostartEntry& autostart() const { return autostart_; }
  std::array<ShellWindow, 2>& windows() { return windows_; }

 private:
  bool create_window(ShellWindow& w, std::string& error);
  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer data);

  Host& host_;
  const Dispatcher& dispatcher_;
  const AutostartEntry& autostart_;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  std::array<ShellWindow, 2> windows_{ShellWindow{"main"}, ShellWindow{"widget"}};
};

}  // namespace twl
