#pragma once
// The shell's units on Windows. A page sees physical pixels and CSS pixels (physical / DPI scale,
// the page's device pixel ratio). The shell's primitives take the toolkit's logical pixels as on
// Linux: physical / an integer scale, the whole part of the DPI scale, so that the facilities'
// physical -> logical -> physical round trip is exact at 125 % and 150 % as at 100 %.
#include <algorithm>
#include <cmath>

namespace twl {

inline constexpr unsigned default_dpi = 96;

// The integer scale the shell's logical pixels use; never below 1.
constexpr int shell_scale_for_dpi(unsigned dpi) {
  return std::max(1, static_cast<int>(dpi / default_dpi));
}

// Physical pixels per CSS pixel (the page's device pixel ratio at 100 % zoom).
constexpr double dpi_scale(unsigned dpi) {
  return dpi == 0 ? 1.0 : static_cast<double>(dpi) / default_dpi;
}

// CSS or table pixels to physical ones, half away from zero.
inline int physical_from_css(double css, unsigned dpi) {
  return static_cast<int>(std::lround(css * dpi_scale(dpi)));
}

// Physical pixels to the shell's logical ones, half away from zero.
inline int logical_from_physical(int physical, int scale) {
  return static_cast<int>(std::lround(static_cast<double>(physical) / std::max(1, scale)));
}

}  // namespace twl
