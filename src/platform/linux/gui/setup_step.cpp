#include "platform/linux/gui/setup_step.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/background_threads.h"
#include "core/app_metadata.h"
#include "core/launch_args.h"
#include "platform/linux/gui/status_icon_tray.h"
#include "platform/linux/gui/status_notifier_item.h"
#include "platform/linux/gui/tray_menu.h"

namespace twl {
namespace {

bool create_tray(GdkPixbuf* icon, GtkMenu* menu, const TrayHandlers& handlers, std::string& error) {
  const char* tooltip = app_metadata::product_name;
  // A StatusNotifierItem host draws its own icons (and often shows XEmbed ones through a proxy
  // as well): one icon only, the item, when a watcher runs.
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    std::string sni_error;
    if (status_notifier_watcher_present(bus) &&
        create_status_notifier_item(bus, icon, tooltip, menu, handlers, sni_error))
      return true;
    if (!sni_error.empty()) std::fprintf(stderr, "tidewell: %s\n", sni_error.c_str());
  }
  return create_status_icon_tray(icon, tooltip, menu, handlers, error);
}

// On X11 the island's caption is the window manager's frame; square corners and no border
// colour are what an undecorated X window has already, so there is nothing more to change.
void strip_island_frame(GtkWindow* island) {
  if (gtk_window_get_decorated(island)) gtk_window_set_decorated(island, FALSE);
}

}  // namespace

std::string run_setup_step(Shell& shell, std::span<const std::string> args) {
  std::string error;
  if (!start_audio_capture_thread(shell.host(), error)) return error;
  if (!start_power_volume_watcher_thread(shell.host(), error)) return error;
  // Without it the island only misses notifications: not a reason to stop the program.
  if (std::string monitor_error; !start_notification_monitor_thread(shell.host(), monitor_error))
    std::fprintf(stderr, "tidewell: %s\n", monitor_error.c_str());

  const bool at_logon = started_at_logon(args);
  if (!at_logon) shell.present("main");

  TrayHandlers handlers;
  handlers.menu_item = [](const std::string& id) {
    if (id == quit_item.id) ::_exit(0);  // at once: no window closed, no thread stopped
  };
  handlers.left_click = [&shell] { shell.present("main"); };
  GtkMenu* menu = build_tray_menu(handlers);
  if (!menu) return "the tray menu cannot be created";
  GdkPixbuf* icon = load_app_icon(error);
  if (!icon) return error;
  if (!create_tray(icon, menu, handlers, error)) return error;

  shell.install_close_to_hide("main");
  if (GtkWindow* island = shell.window("widget"); island && shell.native_window("widget") != 0)
    strip_island_frame(island);
  return {};
}

}  // namespace twl
