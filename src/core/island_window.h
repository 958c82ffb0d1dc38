#pragma once
// The island's resize animation on plain numbers: the spring, logical sizes turned into whole
// physical pixels, the fixed point a window grows from and where each frame goes.
#include <chrono>
#include <cstdint>

namespace twl {

// A screen rectangle in physical pixels, edges as the system reports them.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

// One placement of a window's outer rectangle: top-left corner and size, physical pixels.
struct FrameRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const FrameRect&) const = default;
};

struct FrameSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const FrameSize&) const = default;
};

// The fixed point a chain of resizes grows from: the top centre, or the bottom-left corner
// while the island is pinned.
struct ResizeAnchor {
  std::int32_t centre_x = 0;
  std::int32_t top = 0;
  std::int32_t left = 0;
  std::int32_t bottom = 0;
  bool operator==(const ResizeAnchor&) const = default;
};

inline constexpr std::chrono::milliseconds island_animation_duration{400};
inline constexpr std::chrono::milliseconds island_frame_pause{8};
inline constexpr double island_fallback_scale = 1.0;

// p(t) = 1 - e^(-12 t) cos(2.4 * 2 pi t): about 11 % overshoot near 164 ms, settled by 400 ms.
double spring_progress(double t_seconds);

// Rounds halves away from zero into a signed 32-bit value: NaN gives 0, the range clamps.
std::int32_t to_physical_pixels(double value);

// Physical size of a frame at progress p between the logical start and target sizes.
FrameSize spring_frame_size(double start_width, double start_height, double target_width,
                            double target_height, double progress, double scale);
// The last frame lands exactly on the target, whatever the spring's value at the end.
FrameSize final_frame_size(double target_width, double target_height, double scale);

ResizeAnchor anchor_from_rect(const ScreenRect& outer);

// Pinned: the bottom-left corner stays. Otherwise the top centre stays and an odd width puts
// its extra pixel on the right.
FrameRect place_frame(const ResizeAnchor& anchor, bool pinned, FrameSize size);

bool animation_time_is_up(std::chrono::nanoseconds elapsed);

}  // namespace twl
