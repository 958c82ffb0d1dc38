#include "core/shell_facilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace twl {

std::span<const FacilitySpec> shell_facility_specs() {
  using enum ArgType;
  constexpr ArgSpec label{"label", Text, false};
  static const std::vector<FacilitySpec> specs{
      {"app_version", {}},
      {"autostart_is_enabled", {}},
      {"autostart_enable", {}},
      {"autostart_disable", {}},
      {"open_url", {{"url", Text}}},
      {"release_url", {}},
      {"menu_popup", {{"items", Array}, {"x", Float64}, {"y", Float64}}},
      {"window_list", {}},
      {"window_current_monitor", {label}},
      {"window_docking_monitor", {}},
      {"window_scale_factor", {label}},
      {"window_inner_size", {label}},
      {"window_set_size", {{"width", Float64}, {"height", Float64}, label}},
      {"window_set_position", {{"x", Float64}, {"y", Float64}, label}},
      {"window_set_always_on_top", {{"alwaysOnTop", Boolean}, label}},
      {"window_set_focus", {label}},
      {"window_show", {label}},
      {"window_hide", {label}},
      {"window_restore", {label}},
      {"window_start_drag", {label}},
  };
  return specs;
}

const FacilitySpec* find_shell_facility(std::string_view name) {
  for (const auto& spec : shell_facility_specs())
    if (spec.name == name) return &spec;
  return nullptr;
}

bool is_shell_facility(std::string_view name) {
  return find_shell_facility(name) != nullptr;
}

bool url_may_open(std::string_view url) {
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
  double lowest = std::ceil(low / scale), highest = std::floor(high / scale);
  return static_cast<int>(std::clamp(std::round(physical / scale), lowest, highest));
}

}  // namespace

std::optional<LogicalSize> window_size_rule(double width, double height, int scale,
                                            LogicalSize screen, std::string& rejection) {
  if (!std::isfinite(width) || !std::isfinite(height)) {
    rejection = "invalid args for `window_set_size`: the size must be finite";
    return std::nullopt;
  }
  if (width < 1 || height < 1) {
    rejection = "invalid args for `window_set_size`: empty size";
    return std::nullopt;
  }
  scale = std::max(scale, 1);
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
