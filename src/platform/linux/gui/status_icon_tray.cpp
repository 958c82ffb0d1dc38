#include "platform/linux/gui/status_icon_tray.h"

// GtkStatusIcon is the toolkit's only XEmbed tray icon; it is deprecated in favour of nothing
// that speaks that protocol.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace twl {
namespace {

struct StatusIconTray {
  GtkStatusIcon* icon;
  GtkMenu* menu;
  TrayHandlers handlers;
};

void popup(StatusIconTray* tray, guint button, guint32 time) {
  gtk_menu_popup(tray->menu, nullptr, nullptr, gtk_status_icon_position_menu, tray->icon, button,
                 time);
}

gboolean on_press(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* tray = static_cast<StatusIconTray*>(data);
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS) tray->handlers.left_click();
  return FALSE;
}

gboolean on_icon_release(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* tray = static_cast<StatusIconTray*>(data);
  if (event->button == 1) {
    tray->handlers.left_click();
    // The menu opens on a left release too, as it does on a right release.
    popup(tray, event->button, event->time);
    return TRUE;
  }
  return FALSE;
}

void on_popup_menu(GtkStatusIcon*, guint button, guint time, gpointer data) {
  popup(static_cast<StatusIconTray*>(data), button, time);
}

}  // namespace

Result<TrayRelabel> create_status_icon_tray(GdkPixbuf* icon, const std::string& tooltip,
                                            GtkMenu* menu, const TrayHandlers& handlers) {
  GtkStatusIcon* status = gtk_status_icon_new_from_pixbuf(icon);
  if (!status) return Error{"the tray icon cannot be created"};
  auto* tray = new StatusIconTray{status, menu, handlers};
  // No gtk_status_icon_set_name: on an icon that exists it destroys the icon's window and makes
  // a new one while the tray is still embedding the first, which upsets GDK's count of frozen
  // updates on the new window (a Gdk-CRITICAL about thawing toplevel updates at every other
  // start). The icon keeps the program's own window class.
  auto show_tooltip = [status](const std::string& text) {
    gtk_status_icon_set_title(status, text.c_str());
    gtk_status_icon_set_tooltip_text(status, text.c_str());
  };
  show_tooltip(tooltip);
  g_signal_connect(status, "button-press-event", G_CALLBACK(on_press), tray);
  g_signal_connect(status, "button-release-event", G_CALLBACK(on_icon_release), tray);
  g_signal_connect(status, "popup-menu", G_CALLBACK(on_popup_menu), tray);
  gtk_status_icon_set_visible(status, TRUE);
  return TrayRelabel([show_tooltip](const TrayTexts& texts) { show_tooltip(texts.tooltip); });
}

}  // namespace twl

G_GNUC_END_IGNORE_DEPRECATIONS
