/*
 * Stands in for the desktop so that code written against DesktopShell can run without one. Tests
 * set public fields such as screen, monitor_list or tray_fails to choose the answers, and read
 * windows and calls to see what was asked for. Handlers passed in are kept in public members, so a
 * test fires them itself to play the user or the system. There is no event loop: posted work is
 * done on the spot.
 */
#pragma once
// A desktop without a window system: windows are rows in a map, every primitive is recorded as
// "operation label [values]" in `calls`, the tray and the popup menu keep their callbacks.
#include <map>
#include <string>
#include <vector>

#include "platform/desktop_shell.h"

namespace twl::test_support {

class FakeDesktopShell final : public DesktopShell {
 public:
  struct Window {
    bool visible = false;
    bool above = false;
    int scale = 1;
    LogicalSize size{0, 0};
    LogicalPoint at{0, 0};
    bool placed = false;
  };

  std::map<std::string, Window, std::less<>> windows;
  LogicalSize screen{1280, 800};
  // Separate from screen: monitors() returns this list, while monitor_of() works from screen and
  // the window's scale, so a test that changes one must change the other where they have to agree.
  std::vector<MonitorArea> monitor_list{{0, 0, 1280, 800, 1, true}};
  std::function<void()> monitors_changed;
  std::vector<std::string> calls;
  MessageHandler handler;
  std::optional<TrayHandlers> tray;
  bool tray_fails = false;
  std::function<void(std::optional<std::string>)> open_menu;
  std::vector<MenuEntry> menu;
  ShellTexts texts = shell_texts(Language::Chinese);

  void set_message_handler(MessageHandler h) override { handler = std::move(h); }
  void set_texts(const ShellTexts& t) override {
    texts = t;
    calls.push_back("texts " + texts.tray.quit);
  }
  Result<void> create_window(const WindowRow& row) override {
    // A second create with the same label replaces the row: hidden, scale 1 and unplaced again.
    windows[std::string(row.label)] = Window{false, row.above, 1, {row.width, row.height}, {}};
    record("create", row.label);
    return {};
  }
  bool has_window(std::string_view label) override { return windows.contains(label); }
  // An unknown label changes no window, but the call is still recorded.
  void show(std::string_view label) override { set_visible(label, true), record("show", label); }
  void hide(std::string_view label) override { set_visible(label, false), record("hide", label); }
  void present(std::string_view label) override {
    set_visible(label, true), record("present", label);
  }
  void restore(std::string_view label) override { record("restore", label); }
  void focus(std::string_view label) override { record("focus", label); }
  void set_above(std::string_view label, bool above) override {
    at(label).above = above;
    record("above", label, above ? " 1" : " 0");
  }
  int scale(std::string_view label) override { return at(label).scale; }
  std::optional<MonitorArea> monitor_of(std::string_view label) override {
    int s = at(label).scale;
    return MonitorArea{0, 0, screen.width * s, screen.height * s, s};
  }
  // Scaled to physical pixels, and empty until the first move(). A 300 by 200 window moved to
  // 100,50 at scale 2 gives 200,100 to 800,500.
  std::optional<ScreenRect> placed_frame(std::string_view label) override {
    const Window& w = at(label);
    if (!w.placed) return std::nullopt;
    return ScreenRect{w.at.x * w.scale, w.at.y * w.scale, (w.at.x + w.size.width) * w.scale,
                      (w.at.y + w.size.height) * w.scale};
  }
  std::vector<MonitorArea> monitors() override { return monitor_list; }
  void set_monitors_changed_handler(std::function<void()> handler) override {
    monitors_changed = std::move(handler);
  }
  LogicalSize inner_size(std::string_view label) override { return at(label).size; }
  LogicalSize screen_size(std::string_view) override { return screen; }
  void resize(std::string_view label, LogicalSize size) override {
    at(label).size = size;
    record("resize", label, " " + std::to_string(size.width) + "x" + std::to_string(size.height));
  }
  void move(std::string_view label, LogicalPoint p) override {
    at(label).at = p;
    at(label).placed = true;
    record("move", label, " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void start_drag(std::string_view label) override { record("drag", label); }
  void popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x, int y,
                  std::function<void(std::optional<std::string>)> done) override {
    menu = entries;
    // Only stored here: the caller hears nothing until the test calls open_menu with a choice or
    // nullopt.
    open_menu = std::move(done);
    record("menu", label, " " + std::to_string(x) + "," + std::to_string(y));
  }
  void deliver(const std::string& event, const std::string& payload) override {
    calls.push_back("deliver " + event + " " + payload);
  }
  // Runs on the caller's thread before post() returns, so a lock the caller holds is still held.
  void post(std::function<void()> work) override { work(); }
  Result<void> open_uri(const std::string& uri) override {
    calls.push_back("open " + uri);
    return {};
  }
  Result<void> create_tray(const TrayHandlers& handlers) override {
    // Recorded before the failure check, so a refused attempt shows up in calls too.
    calls.push_back("tray");
    if (tray_fails) return Error{"no tray"};
    tray = handlers;
    return {};
  }
  void run() override {}

  NativeWindow native_window(std::string_view label) override { return has_window(label); }
  std::optional<double> scale_factor(std::string_view label) override {
    if (!has_window(label)) return std::nullopt;
    return at(label).scale;
  }
  bool is_visible(std::string_view label) override {
    return has_window(label) && at(label).visible;
  }

 private:
  // The label must be that of a created window, since the lookup result is used unchecked; callers
  // that accept unknown labels ask has_window() first.
  Window& at(std::string_view label) { return windows.find(label)->second; }
  void set_visible(std::string_view label, bool visible) {
    if (has_window(label)) at(label).visible = visible;
  }
  // The values bring their own leading space, as in "resize main 300x200".
  void record(const char* op, std::string_view label, const std::string& values = {}) {
    calls.push_back(std::string(op) + " " + std::string(label) + values);
  }
};

}  // namespace twl::test_support
