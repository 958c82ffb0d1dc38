/*
 * Chooses between composited and software drawing. parse_rendering_choice turns the override text
 * into a choice, and choose_rendering_path obeys a choice made by hand before it looks at the
 * renderer's name.
 */
#include "core/rendering_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace twl {

std::optional<RenderingChoice> parse_rendering_choice(const char* value) {
  // A string_view must not be built from a null pointer, so null becomes the empty text.
  std::string_view text(value ? value : "");
  if (text.empty() || text == "auto") return RenderingChoice::automatic;
  if (text == "composited") return RenderingChoice::composited;
  if (text == "software") return RenderingChoice::software;
  return std::nullopt;
}

RenderingPath choose_rendering_path(std::optional<std::string_view> renderer,
                                    RenderingChoice choice) {
  if (choice == RenderingChoice::composited) return RenderingPath::composited;
  if (choice == RenderingChoice::software) return RenderingPath::software;
  if (!renderer || renderer->empty()) return RenderingPath::software;
  std::string lower(*renderer);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's software rasterisers, by the names their renderer strings carry.
  constexpr std::array<std::string_view, 4> software{"llvmpipe", "softpipe", "swrast",
                                                     "software rasterizer"};
  // Matches anywhere in the lower-cased name, so entries in the list must be lower case.
  for (std::string_view name : software)
    if (lower.find(name) != std::string::npos) return RenderingPath::software;
  return RenderingPath::composited;
}

}  // namespace twl
