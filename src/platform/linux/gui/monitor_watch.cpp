/*
 * Reads the monitor layout in physical pixels and reports changes to it. Signals from the display,
 * its screen and each monitor lead to a single idle callback, which calls the owner's function
 * once however many signals arrived before it ran. The handlers hold a bare pointer to the
 * watcher, so its destructor has to undo each connection.
 */
#include "platform/linux/gui/monitor_watch.h"

#include <utility>

namespace twl {

std::vector<MonitorArea> read_monitors(GdkDisplay* display) {
  std::vector<MonitorArea> monitors;
  if (!display) return monitors;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    // Position and size are both multiplied: at scale 2, a monitor at logical x 1920 is listed at
    // 3840.
    monitors.push_back({area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                        scale, gdk_monitor_is_primary(monitor) != FALSE});
  }
  return monitors;
}

MonitorWatch::MonitorWatch(GdkDisplay* display, std::function<void()> changed)
    : display_(display), changed_(std::move(changed)) {
  if (!display_) return;
  // This handler needs the monitor argument in order to watch the newcomer. The swapped
  // connections pass the watcher first, which is the only argument on_notified takes.
  g_signal_connect(display_, "monitor-added", G_CALLBACK(on_added), this);
  g_signal_connect_swapped(display_, "monitor-removed", G_CALLBACK(on_notified), this);
  // The primary changing alone is told only through the screen.
  g_signal_connect_swapped(gdk_display_get_default_screen(display_), "monitors-changed",
                           G_CALLBACK(on_notified), this);
  const int count = gdk_display_get_n_monitors(display_);
  for (int i = 0; i < count; ++i) watch(gdk_display_get_monitor(display_, i));
}

MonitorWatch::~MonitorWatch() {
  // A callback still queued would run on a destroyed object.
  if (pending_) g_source_remove(pending_);
  if (!display_) return;
  g_signal_handlers_disconnect_by_data(display_, this);
  g_signal_handlers_disconnect_by_data(gdk_display_get_default_screen(display_), this);
  const int count = gdk_display_get_n_monitors(display_);
  for (int i = 0; i < count; ++i)
    if (GdkMonitor* monitor = gdk_display_get_monitor(display_, i))
      g_signal_handlers_disconnect_by_data(monitor, this);
}

void MonitorWatch::watch(GdkMonitor* monitor) {
  if (!monitor) return;
  g_signal_connect_swapped(monitor, "notify::geometry", G_CALLBACK(on_notified), this);
  g_signal_connect_swapped(monitor, "notify::scale-factor", G_CALLBACK(on_notified), this);
}

void MonitorWatch::schedule() {
  // A nonzero id means a callback is already queued and will cover this change too.
  if (!pending_) pending_ = g_idle_add(on_settled, this);
}

void MonitorWatch::on_added(GdkDisplay*, GdkMonitor* monitor, gpointer self) {
  auto* watch = static_cast<MonitorWatch*>(self);
  watch->watch(monitor);
  watch->schedule();
}

void MonitorWatch::on_notified(gpointer self) {
  static_cast<MonitorWatch*>(self)->schedule();
}

gboolean MonitorWatch::on_settled(gpointer self) {
  auto* watch = static_cast<MonitorWatch*>(self);
  // Cleared before the call, so that a change made during it can queue another run, and so that
  // the destructor does not remove a source that is already finished.
  watch->pending_ = 0;
  if (watch->changed_) watch->changed_();
  return G_SOURCE_REMOVE;
}

}  // namespace twl
