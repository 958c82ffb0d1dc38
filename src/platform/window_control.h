#pragma once
// What the island commands need from the window system beyond finding windows by label:
// reading a window's outer rectangle, placing it, the window in front and the topmost band.
// Every call may come from any thread (plain commands, animation threads); an implementation
// serialises its own connection to the window system.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/island_window.h"
#include "core/island_window_zorder.h"
#include "platform/window_registry.h"

namespace twl {

// How far the window's own area lies inside its outer rectangle (frame, borders).
struct FrameInsets {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct WindowFrame {
  ScreenRect outer;  // screen coordinates, physical pixels
  FrameInsets insets;
};

class WindowControl {
 public:
  virtual ~WindowControl() = default;

  // Nothing when the window does not exist or cannot be read.
  virtual std::optional<WindowFrame> read_frame(NativeWindow window) = 0;
  // Places the outer rectangle exactly, negative coordinates included; `insets` from a recent
  // read_frame. One request to the window system and no allocation, as animations call it for
  // every frame. Keeps the z-order and does not activate the window.
  virtual void move_resize(NativeWindow window, const FrameInsets& insets,
                           const FrameRect& outer) = 0;
  // The window in front with its monitor, or nothing when no window is in front.
  virtual std::optional<ForegroundWindow> foreground_window() = 0;
  // To the top of the topmost band, without moving, resizing or activating it.
  virtual void raise_topmost(NativeWindow window) = 0;
};

}  // namespace twl
