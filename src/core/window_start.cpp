/*
 * Builds the start list with the island first, and holds the panel's page back only after a start
 * at logon.
 */
#include "core/window_start.h"

#include "core/event_names.h"
#include "core/window_labels.h"

namespace twl {

std::vector<WindowStart> window_start_plan(bool started_at_logon) {
  std::vector<WindowStart> plan;
  // Both labels used here name table rows, so the lookup does not return null.
  plan.push_back({*window_row(window_labels::island), {}});
  PageStart panel;
  if (started_at_logon)
    panel = {window_labels::island, panel_page_after_island_shown, panel_page_after_island_loaded,
             event_names::open_settings_panel};
  plan.push_back({*window_row(window_labels::main_panel), panel});
  return plan;
}

}  // namespace twl
