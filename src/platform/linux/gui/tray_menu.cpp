#include "platform/linux/gui/tray_menu.h"

namespace twl {
namespace {

void on_activate(GtkMenuItem* item, gpointer data) {
  const auto* handlers = static_cast<const TrayHandlers*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "twl-id"));
  if (handlers->menu_item && id) handlers->menu_item(id);
}

}  // namespace

GtkMenu* build_tray_menu(const TrayHandlers& handlers) {
  GtkWidget* item = gtk_menu_item_new_with_label(quit_item.text);
  GtkWidget* menu = gtk_menu_new();
  if (!item || !menu) return nullptr;
  g_object_set_data(G_OBJECT(item), "twl-id", const_cast<char*>(quit_item.id));
  // The handlers outlive the menu: the tray lives until the process ends.
  g_signal_connect(item, "activate", G_CALLBACK(on_activate), new TrayHandlers(handlers));
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  gtk_widget_show_all(menu);
  return GTK_MENU(g_object_ref_sink(menu));
}

Result<GdkPixbuf*> load_app_icon() {
  GError* failure = nullptr;
  GdkPixbuf* icon = gdk_pixbuf_new_from_resource("/app/tidewell/shell/tidewell.png", &failure);
  if (icon) return icon;
  Error error{std::string("the application icon cannot be loaded: ") +
              (failure ? failure->message : "unknown error")};
  g_clear_error(&failure);
  return error;
}

}  // namespace twl
