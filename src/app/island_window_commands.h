#pragma once
// The island window commands: the resize animation, topmost upkeep, visibility and bounds.
// Without a shell (no window registry) they act as if the window did not exist.
#include "app/host.h"
#include "core/window_labels.h"

namespace twl {

inline constexpr std::string_view island_window_label = window_labels::island;

// Advances the generation first, then animates the calling window on a thread of its own.
// Always answers null.
Answer start_island_animation(Host& host, const Args& args, const CallContext& context);
Answer force_window_topmost(Host& host);
Answer is_widget_visible(Host& host);
Answer set_window_bounds(Host& host, const Args& args);

}  // namespace twl
