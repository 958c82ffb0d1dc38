#pragma once
// The order the windows are made in at start and when each one's page starts loading. Both pages
// share one web process, and the main panel's page is by far the heavier one: after a start at
// logon, when the panel stays hidden, its page waits until the island has been shown and has
// sprung in, so the island is not kept waiting behind it.
#include <chrono>
#include <string_view>
#include <vector>

#include "core/window_table.h"

namespace twl {

// When a window's page starts loading. With no `after_shown`, at once; otherwise at the first
// of: this window shown; `delay` after the window `after_shown` is first shown; `fallback` after
// that window's page has loaded (an island that starts silent is never shown); the page event
// `starting_event` sent (the user asked for this window: its page must answer).
struct PageStart {
  std::string_view after_shown;
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds fallback{0};
  std::string_view starting_event;
};

struct WindowStart {
  const WindowRow& row;
  PageStart page;
};

// After the island is shown: its spring-in (600 ms) runs undisturbed before the panel's page.
inline constexpr std::chrono::milliseconds panel_page_after_island_shown{1000};
// After the island's page has loaded without the island being shown.
inline constexpr std::chrono::milliseconds panel_page_after_island_loaded{2000};

// Every row of the window table once, the island first.
std::vector<WindowStart> window_start_plan(bool started_at_logon);

}  // namespace twl
