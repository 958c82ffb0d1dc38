#pragma once
// The windows, by the label pages and native code know them by.
#include <array>
#include <string_view>

namespace twl::window_labels {

inline constexpr std::string_view main_panel = "main";
inline constexpr std::string_view island = "widget";

inline constexpr std::array<std::string_view, 2> all{main_panel, island};

}  // namespace twl::window_labels
