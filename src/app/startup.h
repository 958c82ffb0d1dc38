#pragma once
// The program's start-up once the shell's windows exist and before its event loop: the
// background threads, the main panel (unless started at logon), the tray with its menu.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "platform/desktop_shell.h"

namespace twl {

// A background thread to start, or why it cannot be. Without a required one the program stops;
// an optional one only reports.
struct BackgroundStart {
  std::function<Result<void>()> start;
  bool required = true;
};

struct StartupHooks {
  std::vector<BackgroundStart> threads;            // started in this order
  std::function<void(const std::string&)> report;  // an optional thread's error
  std::function<void()> quit;                      // the tray's quit item
};

// Fails with the error that stops start-up.
Result<void> run_setup_step(DesktopShell& shell, std::span<const std::string> args,
                            const StartupHooks& hooks);

}  // namespace twl
