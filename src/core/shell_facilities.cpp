/*
 * Decides which addresses may open and turns a page's physical window sizes and positions into
 * logical ones. Both window rules refuse unusable numbers first, writing the reason to
 * `rejection`, and then share to_logical_within for scaling and clamping.
 */
#include "core/shell_facilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace twl {

bool url_may_open(std::string_view url) {
  // The scheme is what stands before the first colon; a plain path has none and is refused.
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::ranges::transform(scheme, scheme.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return !rest.empty();
  if (scheme != "http" && scheme != "https") return false;
  // An authority is required: "http:foo" or "https:///x" name no host.
  return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
}

namespace {

// The logical value nearest `physical` whose physical value stays within [low, high].
int to_logical_within(double physical, int scale, double low, double high) {
  // The limits round inward so that scaling back stays in range: 32767 at scale 2 gives 16383, as
  // 16384 would be 32768 physical pixels.
  double lowest = std::ceil(low / scale), highest = std::floor(high / scale);
  // Clamps before the cast, because converting a double such as 1e308 to int is undefined.
  return static_cast<int>(std::clamp(std::round(physical / scale), lowest, highest));
}

}  // namespace

std::optional<LogicalSize> window_size_rule(double width, double height, int scale,
                                            LogicalSize screen, std::string& rejection) {
  // Must come before the comparison below, which NaN would pass.
  if (!std::isfinite(width) || !std::isfinite(height)) {
    rejection = "invalid args for `window_set_size`: the size must be finite";
    return std::nullopt;
  }
  if (width < 1 || height < 1) {
    rejection = "invalid args for `window_set_size`: empty size";
    return std::nullopt;
  }
  // Keeps the division away from a zero or negative scale.
  scale = std::max(scale, 1);
  // The logical screen is multiplied by the scale because the limits are physical. Its sides count
  // as at least 1, so the upper limit does not fall below the lower one, as std::clamp requires.
  return LogicalSize{to_logical_within(width, scale, 1, std::max(screen.width, 1) * scale),
                     to_logical_within(height, scale, 1, std::max(screen.height, 1) * scale)};
}

std::optional<LogicalPoint> window_position_rule(double x, double y, int scale,
                                                 std::string& rejection) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    rejection = "invalid args for `window_set_position`: the position must be finite";
    return std::nullopt;
  }
  scale = std::max(scale, 1);
  return LogicalPoint{to_logical_within(x, scale, min_window_coordinate, max_window_coordinate),
                      to_logical_within(y, scale, min_window_coordinate, max_window_coordinate)};
}

}  // namespace twl
