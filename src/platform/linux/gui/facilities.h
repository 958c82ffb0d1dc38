#pragma once
// The shell facilities the pages may invoke (docs/bridge.md): application version, start at
// logon, URL opening, native popup menu and the window operations.
#include <string_view>

#include "core/json.h"
#include "platform/linux/gui/bridge_reply.h"
#include "platform/linux/gui/shell.h"

namespace twl {

// Runs on the GTK thread; `reply` is consumed (some facilities answer later).
void run_shell_facility(Shell& shell, ShellWindow& caller, std::string_view name, const Json& args,
                        BridgeReply* reply);

}  // namespace twl
