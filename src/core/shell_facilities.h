#pragma once
// The portable rules of the shell facilities (app/shell_facilities.cpp declares and runs them):
// which window a window operation acts on, which addresses may open, window sizes and places.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/command_args.h"
#include "core/dispatcher.h"

namespace twl {

// A window operation's arguments: its own, then `label`, the window it acts on. The contract
// lists `label` last, optional; absent or null, the operation acts on the calling page's window.
template <typename Fields>
struct OnWindow {
  Fields args;
  std::optional<std::string> label;
};

inline constexpr std::string_view window_label_key = "label";

// The fields of `OnWindow<Fields>`: the operation's own, then `label`.
template <typename Fields>
ArgFields<OnWindow<Fields>> on_window_fields(ArgFields<Fields> own) {
  ArgFields<OnWindow<Fields>> all;
  for (auto& field : own)
    all.push_back(
        {field.spec, [fill = std::move(field.fill)](OnWindow<Fields>& into, ArgValue&& value) {
           fill(into.args, std::move(value));
         }});
  all.push_back(arg(window_label_key, &OnWindow<Fields>::label));
  return all;
}

// The window a window operation acts on: the one `label` names, else the caller's.
inline const std::string& target_window_label(const std::optional<std::string>& label,
                                              const CallContext& context) {
  return label ? *label : context.window_label;
}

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
