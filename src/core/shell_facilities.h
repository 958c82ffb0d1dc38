#pragma once
// The shell facilities a page may invoke besides the commands; every other name is unknown.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocol.h"

namespace twl {

// A facility's name and the arguments it declares; they go through the commands' converter.
// Window operations also take an optional `label` naming the target window.
struct FacilitySpec {
  std::string_view name;
  std::vector<ArgSpec> args;
};

// Every shell facility, in the order docs/bridge.md lists them.
std::span<const FacilitySpec> shell_facility_specs();
// Null for a name that is no facility.
const FacilitySpec* find_shell_facility(std::string_view name);
bool is_shell_facility(std::string_view name);

// Whether `open_url` may hand this address to the desktop: http, https and mailto only (scheme
// compared without regard to case), never a file, a program or another handler's scheme.
bool url_may_open(std::string_view url);

// Window sizes and positions from a page: physical pixels in, the toolkit's logical pixels out
// (physical / scale, rounded).
struct LogicalPoint {
  int x, y;
  bool operator==(const LogicalPoint&) const = default;
};
struct LogicalSize {
  int width, height;
  bool operator==(const LogicalSize&) const = default;
};

// X11 coordinates are 16-bit: this is the range of a window's corner in physical pixels.
inline constexpr int min_window_coordinate = -32768;
inline constexpr int max_window_coordinate = 32767;

// `window_set_size`: a size that is no finite number, or below 1 pixel, is refused with the
// reason in `rejection`; a size larger than the screen (`screen`, logical) is cut to the screen.
std::optional<LogicalSize> window_size_rule(double width, double height, int scale,
                                            LogicalSize screen, std::string& rejection);

// `window_set_position`: a position that is no finite number is refused; any other is clamped
// into the window system's coordinate range.
std::optional<LogicalPoint> window_position_rule(double x, double y, int scale,
                                                 std::string& rejection);

}  // namespace twl
