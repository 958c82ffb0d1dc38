#pragma once
// The shell facilities the pages may invoke (docs/bridge.md), each declared once with its
// arguments and its runner, on the desktop's primitives: application version, start at logon,
// address opening, the popup menu and the window operations. A page may invoke no other name.
// Every runner runs on the UI thread.
#include <span>
#include <vector>

#include "core/bridge_router.h"
#include "core/contract.h"
#include "core/endpoint_setting.h"
#include "core/monitor_layout.h"
#include "platform/autostart.h"
#include "platform/desktop_shell.h"

namespace twl {

// `release` is the latest-release resource the page fetches itself.
std::vector<Facility> make_facility_table(DesktopShell& shell, const Autostart& autostart,
                                          const EndpointSetting& release);

// Every facility's name and arguments, in the order docs/bridge.md lists them.
std::vector<FacilitySpec> shell_facility_specs();

// The desktop's monitors as the placement rules read them.
std::vector<MonitorRect> monitor_rects(std::span<const MonitorArea> monitors);

}  // namespace twl
