#include "platform/linux/gui/text_scale_gtk.h"

namespace twl {
namespace {

// Room left for a window manager's frame and title bar, which are not known before the window
// is mapped.
constexpr LogicalSize frame_allowance{16, 48};

}  // namespace

double desktop_text_scale() {
  GdkScreen* screen = gdk_screen_get_default();
  return screen ? text_scale_from_dpi(gdk_screen_get_resolution(screen)) : 1.0;
}

LogicalSize text_scaled_window_size(const WindowRow& row) {
  const LogicalSize base{row.width, row.height};
  if (row.text_scale != TextScale::Page) return base;
  LogicalSize room{0, 0};
  if (GdkDisplay* display = gdk_display_get_default()) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
      monitor = gdk_display_get_monitor(display, 0);
    if (monitor) {
      GdkRectangle area;
      gdk_monitor_get_workarea(monitor, &area);
      room = {area.width - frame_allowance.width, area.height - frame_allowance.height};
    }
  }
  return text_scaled_size(base, desktop_text_scale(), room);
}

WebKitSettings* settings_for_text_scale(WebKitSettings* shared, const WindowRow& row) {
  if (row.text_scale != TextScale::TextOnly) return WEBKIT_SETTINGS(g_object_ref(shared));
  WebKitSettings* own = webkit_settings_new();
  guint count = 0;
  GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(shared), &count);
  for (guint i = 0; i < count; ++i) {
    const GParamFlags flags = specs[i]->flags;
    // Deprecated ones are left out: reading them only warns, and they do nothing.
    if (!(flags & G_PARAM_READABLE) || !(flags & G_PARAM_WRITABLE) ||
        (flags & G_PARAM_CONSTRUCT_ONLY) || (flags & G_PARAM_DEPRECATED))
      continue;
    GValue value = G_VALUE_INIT;
    g_object_get_property(G_OBJECT(shared), specs[i]->name, &value);
    g_object_set_property(G_OBJECT(own), specs[i]->name, &value);
    g_value_unset(&value);
  }
  g_free(specs);
  return own;
}

void zoom_text_only_if_asked(WebKitWebView* view, const WindowRow& row) {
  if (row.text_scale != TextScale::TextOnly) return;
  // Without compositing (rendering_probe.h) WebKitGTK zooms the page as a whole whatever this
  // setting says: there the zoom is undone and the window drawn as at 100 %, nothing cut.
  if (g_getenv("WEBKIT_DISABLE_COMPOSITING_MODE"))
    webkit_web_view_set_zoom_level(view, 1.0 / desktop_text_scale());
  else
    webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(view), TRUE);
}

}  // namespace twl
