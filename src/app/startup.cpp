/*
 * Starts the background threads, presents the main panel unless started at logon, then creates the
 * tray; a required thread's failure returns before the panel or the tray is touched.
 */
#include "app/startup.h"

#include "core/launch_args.h"
#include "core/window_labels.h"

namespace twl {

Result<void> run_setup_step(DesktopShell& shell, std::span<const std::string> args,
                            const StartupHooks& hooks) {
  for (const auto& thread : hooks.threads) {
    Result<void> started = thread.start();
    if (started) continue;
    if (thread.required) return started;
    if (hooks.report) hooks.report(started.error().message);
  }

  if (!started_at_logon(args)) shell.present(window_labels::main_panel);

  TrayHandlers handlers;
  handlers.menu_item = [quit = hooks.quit](const std::string& id) {
    if (id == tray_quit_id && quit) quit();
  };
  // Holds the shell by reference, so the shell must outlive this handler.
  handlers.left_click = [&shell] { shell.present(window_labels::main_panel); };
  return shell.create_tray(handlers);
}

}  // namespace twl
