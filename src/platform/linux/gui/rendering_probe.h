#pragma once
// The GL renderer this desktop would give the web engine, and the rendering path chosen from it,
// set in the environment before the first WebKit object exists (the engine reads it then).
#include <optional>
#include <string>

#include "core/rendering_path.h"

namespace twl {

// The renderer string of a GL context on the default display, or nothing when the machine has
// no GPU device (then GL could only be a software rasteriser: no context is made for that) or
// no context could be made. GTK must be initialised.
std::optional<std::string> probe_gl_renderer();

// Reads TWL_RENDERING, probes only when it is automatic, and for the software path turns the
// engine's compositing off. A variable the user set for the engine is kept when nothing is
// forced. Answers the path taken.
RenderingPath apply_rendering_path();

}  // namespace twl
