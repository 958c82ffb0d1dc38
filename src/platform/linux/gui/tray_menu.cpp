/*
 * Builds the tray's GTK menu, whose entry carries its id as object data, so that activating it
 * passes that id to the handlers. It also relabels the menu and loads the icon from the program's
 * resources.
 */
#include "platform/linux/gui/tray_menu.h"

namespace twl {
namespace {

void on_activate(GtkMenuItem* item, gpointer data) {
  const auto* handlers = static_cast<const TrayHandlers*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "twl-id"));
  // An empty std::function throws when called, hence the check.
  if (handlers->menu_item && id) handlers->menu_item(id);
}

}  // namespace

GtkMenu* build_tray_menu(const TrayHandlers& handlers, const std::string& quit) {
  GtkWidget* item = gtk_menu_item_new_with_label(quit.c_str());
  GtkWidget* menu = gtk_menu_new();
  if (!item || !menu) return nullptr;
  g_object_set_data(G_OBJECT(item), "twl-id", const_cast<char*>(tray_quit_id));
  // The handlers outlive the menu: the tray lives until the process ends.
  g_signal_connect(item, "activate", G_CALLBACK(on_activate), new TrayHandlers(handlers));
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  gtk_widget_show_all(menu);
  // A new menu has only a floating reference; sinking it gives the caller one to own.
  return GTK_MENU(g_object_ref_sink(menu));
}

void relabel_tray_menu(GtkMenu* menu, const std::string& quit) {
  GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* at = items; at; at = at->next)
    if (GTK_IS_MENU_ITEM(at->data)) gtk_menu_item_set_label(GTK_MENU_ITEM(at->data), quit.c_str());
  // Frees only the list; its entries still belong to the menu.
  g_list_free(items);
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
