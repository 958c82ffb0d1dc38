#pragma once
// How the pages are drawn. Where the GL renderer is a software one (or there is none), every
// frame of the engine's GPU compositing is drawn by the processor and costs milliseconds, so
// the pages are drawn without compositing; a real GPU keeps the accelerated path.
// TWL_RENDERING=composited|software|auto chooses by hand ("auto" or unset: by the renderer).
#include <optional>
#include <string_view>

namespace twl {

enum class RenderingPath { composited, software };
enum class RenderingChoice { automatic, composited, software };

// The override's value: null or empty is automatic; an unknown text is nothing.
std::optional<RenderingChoice> parse_rendering_choice(const char* value);

// `renderer` is the GL renderer string, or nothing when no GL device could be found.
RenderingPath choose_rendering_path(std::optional<std::string_view> renderer,
                                    RenderingChoice choice);

}  // namespace twl
