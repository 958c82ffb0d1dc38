#include "app/startup.h"

#include "core/launch_args.h"
#include "core/window_labels.h"

namespace twl {

std::string run_setup_step(DesktopShell& shell, std::span<const std::string> args,
                           const StartupHooks& hooks) {
  for (const auto& thread : hooks.threads) {
    std::string error;
    if (thread.start(error)) continue;
    if (thread.required) return error;
    if (hooks.report) hooks.report(error);
  }

  if (!started_at_logon(args)) shell.present(window_labels::main_panel);

  TrayHandlers handlers;
  handlers.menu_item = [quit = hooks.quit](const std::string& id) {
    if (id == quit_item.id && quit) quit();
  };
  handlers.left_click = [&shell] { shell.present(window_labels::main_panel); };
  std::string error;
  if (!shell.create_tray(handlers, error)) return error;
  return {};
}

}  // namespace twl
