// tidewell: the host. Startup order: shared state, single instance, URL opening and start at
// logon, the command dispatcher and the setup step, then the shell and its event loop.
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host.h"
#include "core/app_metadata.h"
#include "platform/linux/autostart.h"
#include "platform/linux/gui/setup_step.h"
#include "platform/linux/gui/shell.h"
#include "platform/linux/single_instance.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "tidewell: %s\n", message.c_str());
  std::fflush(stderr);
  ::_exit(1);
}

std::string working_folder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);

  twl::Host host;  // the interface list and the system information, loaded

  std::string error;
  twl::RuntimeDir runtime_dir = twl::user_runtime_dir();
  if (!runtime_dir.notice.empty())
    std::fprintf(stderr, "tidewell: %s\n", runtime_dir.notice.c_str());
  if (runtime_dir.path.empty()) fail("no private runtime folder: " + runtime_dir.error);
  static twl::SingleInstance instance(runtime_dir.path, twl::app_metadata::identifier);
  switch (instance.role()) {
    case twl::SingleInstance::Role::Secondary:
      // Hands over and ends before any window or tray icon of its own exists.
      if (!instance.hand_over({args, working_folder()}, error))
        fail("another instance is running but did not take this launch over: " + error);
      return 0;
    case twl::SingleInstance::Role::Failed:
      fail("cannot take the single-instance lock: " + instance.error());
    case twl::SingleInstance::Role::Primary:
      break;
  }
  // A later launch changes nothing here. In a developer session (TWL_DEV_CONSOLE=1) a launch
  // with "--dev-emit EVENT JSON" sends a host event from this listening thread, for tests.
  const bool dev_emit = twl::developer_session();
  instance.listen([&host, dev_emit](const twl::HandOver& handover) {
    const auto& a = handover.args;
    if (!dev_emit || a.size() != 3 || a[0] != "--dev-emit") return;
    try {
      host.events.emit(a[1], twl::parse_args(a[2]));
    } catch (const std::exception&) {
    }
  });

  const twl::AutostartEntry autostart(twl::user_config_dir(), twl::app_metadata::identifier,
                                      twl::own_executable());
  const twl::Dispatcher dispatcher(twl::make_command_table(host), host.runtime);

  gdk_set_allowed_backends("x11");
  g_set_prgname("tidewell");
  if (!gtk_init_check(&argc, &argv)) fail("cannot open the X11 display");

  twl::Shell shell(host, dispatcher, autostart);
  if (!shell.create_windows(error)) fail(error);
  host.windows = &shell;
  // Host events come from any thread; the pages are reached on the GTK thread, in order.
  host.events.set_sink([&shell](const std::string& event, const std::string& payload) {
    struct Pending {
      twl::Shell* shell;
      std::string event, payload;
    };
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* pending = static_cast<Pending*>(data);
          pending->shell->deliver(pending->event, pending->payload);
          delete pending;
          return G_SOURCE_REMOVE;
        },
        new Pending{&shell, event, payload});
  });

  error = twl::run_setup_step(shell, args);
  if (!error.empty()) fail(error);
  gtk_main();
  ::_exit(0);  // the process only ends at once, as the tray's quit does
}
