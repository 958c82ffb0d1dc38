#pragma once
// The display's monitors as GDK sees them, in physical pixels, and one call after each burst of
// changes to them (added, removed, moved, resized, rescaled, another primary).
#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "platform/desktop_shell.h"

namespace twl {

// Geometry × scale: GDK reports monitors in its own (scaled) pixels.
std::vector<MonitorArea> read_monitors(GdkDisplay* display);

class MonitorWatch {
 public:
  // Watches `display` from now on; `changed` runs on the GTK thread.
  MonitorWatch(GdkDisplay* display, std::function<void()> changed);
  ~MonitorWatch();
  MonitorWatch(const MonitorWatch&) = delete;
  MonitorWatch& operator=(const MonitorWatch&) = delete;

 private:
  void watch(GdkMonitor* monitor);
  // One change of the layout arrives as several notifications, the list not always settled in
  // between: the handler runs once, from the main loop, after all of them.
  void schedule();
  static void on_added(GdkDisplay*, GdkMonitor* monitor, gpointer self);
  static void on_notified(gpointer self);
  static gboolean on_settled(gpointer self);

  GdkDisplay* display_;
  std::function<void()> changed_;
  guint pending_ = 0;
};

}  // namespace twl
