/*
 * Decides whether the web engine composites or draws in software, and passes the decision on
 * through an environment variable. An explicit setting decides without a probe; in automatic mode
 * a variable already set for the engine comes next, and only then is a GL context created to read
 * the renderer's name. The probe gives up early on machines without a GPU device node.
 */
#include "platform/linux/gui/rendering_probe.h"

#include <epoxy/gl.h>
#include <gdk/gdk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace twl {
namespace {

constexpr const char* compositing_off = "WEBKIT_DISABLE_COMPOSITING_MODE";

// A DRM device or the NVIDIA driver's control node: something other than the processor may
// draw.
bool has_gpu_device() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
  // With the error code overload, a missing directory gives an empty range instead of an
  // exception, so the loop is skipped and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> probe_gl_renderer() {
  if (!has_gpu_device()) return std::nullopt;
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.width = 1;
  attributes.height = 1;
  // A GL context needs a window to be created from, so a one-pixel toplevel is made; it is never
  // shown and is destroyed below.
  GdkWindow* window = gdk_window_new(nullptr, &attributes, 0);
  if (!window) return std::nullopt;
  std::optional<std::string> renderer;
  GError* error = nullptr;
  GdkGLContext* context = gdk_window_create_gl_context(window, &error);
  if (context && gdk_gl_context_realize(context, &error)) {
    gdk_gl_context_make_current(context);
    // The string belongs to the GL implementation, so it is copied while the context is still
    // current.
    if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = text;
    gdk_gl_context_clear_current();
  }
  if (error) g_error_free(error);
  if (context) g_object_unref(context);
  gdk_window_destroy(window);
  return renderer;
}

RenderingPath apply_rendering_path() {
  const char* value = std::getenv("TWL_RENDERING");
  std::optional<RenderingChoice> choice = parse_rendering_choice(value);
  if (!choice) {
    std::fprintf(stderr,
                 "tidewell: TWL_RENDERING=%s is none of composited, software, auto: choosing by "
                 "the GL renderer\n",
                 value);
    choice = RenderingChoice::automatic;
  }
  // Returns without touching the variable: "0" counts as composited, and other values as software.
  if (*choice == RenderingChoice::automatic && std::getenv(compositing_off))
    return std::string_view(std::getenv(compositing_off)) == "0" ? RenderingPath::composited
                                                                 : RenderingPath::software;
  std::optional<std::string> renderer;
  if (*choice == RenderingChoice::automatic) renderer = probe_gl_renderer();
  RenderingPath path = choose_rendering_path(renderer, *choice);
  // Both branches write the variable, so a value inherited from the user cannot contradict a
  // forced choice.
  if (path == RenderingPath::software)
    g_setenv(compositing_off, "1", TRUE);
  else
    g_unsetenv(compositing_off);
  return path;
}

}  // namespace twl
