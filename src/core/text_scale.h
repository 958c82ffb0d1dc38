#pragma once
// The desktop's text scale and the main panel's window that follows it. The panel's page is
// zoomed by the factor as a whole, so its window grows by the same factor and the page keeps the
// layout it has at 100 %; past the room the screen leaves, the window stops growing and the page
// scrolls.
#include "core/shell_facilities.h"

namespace twl {

// The factors a window follows; a desktop asking for more or less gets the nearest of them.
inline constexpr double min_text_scale = 0.5;
inline constexpr double max_text_scale = 3.0;

// From the font resolution a desktop sets (96 dots per inch is 100 %).
double text_scale_from_dpi(double dpi);
// From a text size in percent (100 is 100 %).
double text_scale_from_percent(double percent);

// `base` grown by `factor` (kept within min_text_scale..max_text_scale; one that is not a number
// reads as 1), each side no larger than `room`; a side of `room` that is not positive is unknown
// and does not limit.
LogicalSize text_scaled_size(LogicalSize base, double factor, LogicalSize room);

}  // namespace twl
