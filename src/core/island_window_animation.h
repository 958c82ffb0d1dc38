#pragma once
// Running island resize animations: the generation that lets a newer request supersede a
// running one, the resize anchor a chain of requests shares, and the frame loop itself. The
// window system is reached through FrameSink, time through AnimationClock.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/island_window.h"

namespace twl {

// Every request advances it (wrapping); an animation whose id is no longer current stops.
class AnimationGeneration {
 public:
  std::uint32_t advance() { return value_.fetch_add(1) + 1; }
  bool is_current(std::uint32_t id) const { return value_.load() == id; }
  std::uint32_t current() const { return value_.load(); }

  // Asks the animation that is current now to place its final frame at its next check and end
  // as if its time were up. A display change does: the page docks the island again soon after,
  // and frames still to come would otherwise overwrite that with the old place and size.
  void hurry() { hurried_.store(hurried_bit | value_.load()); }
  bool is_hurried(std::uint32_t id) const { return hurried_.load() == (hurried_bit | id); }

 private:
  static constexpr std::uint64_t hurried_bit = std::uint64_t{1} << 32;
  std::atomic<std::uint32_t> value_{0};
  std::atomic<std::uint64_t> hurried_{0};
};

class ResizeAnchorState {
 public:
  // Sets the anchor from `outer` when it is clear and keeps it when set, so overlapping requests
  // grow from the same point; makes `id` the owner unless a newer request already owns it.
  ResizeAnchor claim(const ScreenRect& outer, std::uint32_t id);
  // Clears the anchor when `id` owns it.
  void release(std::uint32_t id);
  bool is_set() const;
  // Moves a set anchor with the window (the window was moved onto another monitor), so what
  // still runs and what follows grows from the new place.
  void shift(std::int32_t dx, std::int32_t dy);
  // The anchor while set, else `fallback`.
  ResizeAnchor current_or(const ResizeAnchor& fallback) const;

 private:
  mutable std::mutex mutex_;
  bool set_ = false;
  ResizeAnchor anchor_;
  std::uint32_t owner_ = 0;
};

// Everything one animation needs, fixed when it starts.
struct IslandAnimationPlan {
  double start_width = 0;
  double start_height = 0;
  double target_width = 0;
  double target_height = 0;
  double scale = island_fallback_scale;
  std::uint32_t id = 0;
  ResizeAnchor anchor;
  bool pinned = false;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // One move-resize of the outer rectangle; called once per frame, so it must not allocate.
  virtual void place(const FrameRect& frame) = 0;
  // After the final frame of an animation that was not superseded.
  virtual void finished() = 0;
};

class AnimationClock {
 public:
  virtual ~AnimationClock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
  virtual void pause(std::chrono::nanoseconds duration) = 0;
};

class SteadyAnimationClock final : public AnimationClock {
 public:
  std::chrono::steady_clock::time_point now() override;
  void pause(std::chrono::nanoseconds duration) override;
};

enum class AnimationOutcome { Finished, Superseded };

// 8 ms frames along the spring until 400 ms (or until hurried), then the final frame snapped to
// the target, the sink's finished() and the anchor released by its owner. Each frame grows from the
// anchor as it is then (shift() may move it), the plan's while it is clear. A superseded animation
// stops at its next check without a final frame.
AnimationOutcome run_island_animation(const IslandAnimationPlan& plan,
                                      const AnimationGeneration& generation,
                                      ResizeAnchorState& anchor, FrameSink& sink,
                                      AnimationClock& clock);

// The process-wide animation state, and the threads the animations run on.
class IslandAnimations {
 public:
  IslandAnimations() = default;
  IslandAnimations(const IslandAnimations&) = delete;
  IslandAnimations& operator=(const IslandAnimations&) = delete;
  // stop(), so no animation thread outlives the state it uses.
  ~IslandAnimations();

  // Supersedes what still runs and waits for it (one frame pause at most).
  void stop();

  AnimationGeneration generation;
  ResizeAnchorState anchor;

  // Runs `animation` on a detached thread of its own; false when no thread could be created.
  bool launch(std::function<void()> animation);

 private:
  void done();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
};

}  // namespace twl
