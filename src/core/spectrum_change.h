#pragma once
// The spectrum as the island draws it, and a wait for it to change: the page asks once and is
// answered when a bar would move by a step (or at the latest after a limit), rather than asking
// twenty times a second for bars that did not move.
#include <array>
#include <chrono>
#include <functional>

#include "core/json.h"
#include "core/spectrum_levels.h"

namespace twl {

// Steps a bar is drawn in: 1/40 of its height, under a pixel of an 18 px bar.
inline constexpr int spectrum_steps = 40;
using DrawnBars = std::array<int, 5>;  // each bar in steps

DrawnBars drawn_bars(const SpectrumLevels::Bars& levels);
// The bars a page last drew, read from its answer; a missing or odd value counts as no step,
// so that any real level differs from it.
DrawnBars drawn_bars(const Json& bars);
// The levels of drawn bars, as the page draws them.
Json drawn_levels(const DrawnBars& bars);

// Reads `levels` every `period` until the drawn bars differ from `after` or `limit` has passed,
// and answers the drawn bars of the last read. `sleep` waits (tests pass their own).
DrawnBars wait_for_spectrum_change(const std::function<SpectrumLevels::Bars()>& levels,
                                   const DrawnBars& after, std::chrono::milliseconds period,
                                   std::chrono::milliseconds limit,
                                   const std::function<void(std::chrono::milliseconds)>& sleep);

}  // namespace twl
