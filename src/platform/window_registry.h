#pragma once
// How native code finds a window: only by its label ("main", "widget"). The shell implements
// it; every call may come from any thread (workers, animation threads).
#include <cstdint>
#include <optional>
#include <string_view>

namespace twl {

// The system's window handle: an X11 window id on Linux, an HWND value on Windows; 0 for none.
using NativeWindow = std::uint64_t;

class WindowRegistry {
 public:
  virtual ~WindowRegistry() = default;

  // The window's native handle, or 0 when it does not exist or has no native window yet.
  virtual NativeWindow native_window(std::string_view label) = 0;
  // Physical pixels per logical pixel, or nothing when it cannot be told.
  virtual std::optional<double> scale_factor(std::string_view label) = 0;
  // Shown (not hidden); false for a missing window.
  virtual bool is_visible(std::string_view label) = 0;
};

}  // namespace twl
