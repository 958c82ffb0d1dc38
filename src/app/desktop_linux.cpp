// The Linux desktop: GTK 3 + WebKitGTK on X11 (under Wayland through XWayland). Built into the
// program only, so the tools and tests without windows need no toolkit.
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include "app/backends.h"
#include "platform/linux/gui/rendering_probe.h"
#include "platform/linux/gui/shell.h"

namespace twl {

Result<std::unique_ptr<DesktopShell>> make_desktop_shell(int& argc, char**& argv,
                                                         const DeveloperSwitches& switches,
                                                         Language language) {
  gdk_set_allowed_backends("x11");
  g_set_prgname("tidewell");
  if (!gtk_init_check(&argc, &argv)) return Error{"cannot open the X11 display"};
  // Before the first WebKit object: the engine reads its rendering path once.
  apply_rendering_path();
  auto shell = std::make_unique<GtkShell>(switches);
  shell->set_texts(shell_texts(language));
  return shell;
}

}  // namespace twl
