/*
 * Plays a resize as timed frames and lets a newer request take over from a running one. A
 * request's id comes from the generation and also claims the shared anchor; the frame loop checks
 * that id after each pause and gives the anchor back at the end. Launched animations are counted
 * so that stopping can wait for them.
 */
#include "core/island_window_animation.h"

#include <thread>

#include "core/async_runtime.h"

namespace twl {

// The signed difference orders ids across the wrap: 0 against an owner of 0xFFFFFFFF gives 1, so 0
// is newer.
ResizeAnchor ResizeAnchorState::claim(const ScreenRect& outer, std::uint32_t id) {
  std::lock_guard lock(mutex_);
  if (!set_) {
    set_ = true;
    anchor_ = anchor_from_rect(outer);
    owner_ = id;
  } else if (static_cast<std::int32_t>(id - owner_) > 0) {
    // Two requests may claim out of order on different workers; the newest keeps ownership, or
    // no final frame would ever clear the anchor.
    owner_ = id;
  }
  return anchor_;
}

void ResizeAnchorState::release(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  if (set_ && owner_ == id) set_ = false;
}

bool ResizeAnchorState::is_set() const {
  std::lock_guard lock(mutex_);
  return set_;
}

void ResizeAnchorState::shift(std::int32_t dx, std::int32_t dy) {
  std::lock_guard lock(mutex_);
  if (!set_) return;
  anchor_.centre_x += dx;
  anchor_.left += dx;
  anchor_.top += dy;
  anchor_.bottom += dy;
}

ResizeAnchor ResizeAnchorState::current_or(const ResizeAnchor& fallback) const {
  std::lock_guard lock(mutex_);
  return set_ ? anchor_ : fallback;
}

std::chrono::steady_clock::time_point SteadyAnimationClock::now() {
  return std::chrono::steady_clock::now();
}

void SteadyAnimationClock::pause(std::chrono::nanoseconds duration) {
  std::this_thread::sleep_for(duration);
}

AnimationOutcome run_island_animation(const IslandAnimationPlan& plan,
                                      const AnimationGeneration& generation,
                                      ResizeAnchorState& anchor, FrameSink& sink,
                                      AnimationClock& clock) {
  using Seconds = std::chrono::duration<double>;
  const auto start = clock.now();
  const double duration = Seconds(island_animation_duration).count();
  while (!animation_time_is_up(clock.now() - start)) {
    clock.pause(island_frame_pause);
    // Checked right after the pause, where the time goes by, so a request made meanwhile stops
    // this one before its next frame.
    if (!generation.is_current(plan.id)) return AnimationOutcome::Superseded;
    if (generation.is_hurried(plan.id)) break;
    double t = Seconds(clock.now() - start).count();
    // The last pause can cross 400 ms: with exact 8 ms pauses the 50th pass reads 400 and leaves,
    // after 49 spring frames.
    if (t / duration >= 1.0) break;
    FrameSize size = spring_frame_size(plan.start_width, plan.start_height, plan.target_width,
                                       plan.target_height, spring_progress(t), plan.scale);
    sink.place(place_frame(anchor.current_or(plan.anchor), plan.pinned, size));
  }
  // Asked again because the loop can end on time alone, and a superseded animation must neither
  // snap to its old target nor report an end.
  if (!generation.is_current(plan.id)) return AnimationOutcome::Superseded;
  sink.place(place_frame(anchor.current_or(plan.anchor), plan.pinned,
                         final_frame_size(plan.target_width, plan.target_height, plan.scale)));
  sink.finished();
  anchor.release(plan.id);
  return AnimationOutcome::Finished;
}

IslandAnimations::~IslandAnimations() {
  stop();
}

// Advancing first makes running ids stale, so their loops leave at the next check. Called from a
// launched animation, this would wait for itself forever.
void IslandAnimations::stop() {
  generation.advance();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return running_ == 0; });
}

bool IslandAnimations::launch(std::function<void()> animation) {
  {
    // Counted before the thread exists, so stop() cannot see zero while one is starting.
    std::lock_guard lock(mutex_);
    ++running_;
  }
  bool started = spawn_detached([this, animation = std::move(animation)] {
    struct Done {
      IslandAnimations* self;
      ~Done() { self->done(); }
    } done{this};
    animation();
  });
  // With no thread the guard never runs, so the count is taken back here, or stop() would hang.
  if (!started) done();
  return started;
}

void IslandAnimations::done() {
  std::lock_guard lock(mutex_);
  --running_;
  // Notified under the lock: the destructor cannot return while this thread still holds it.
  idle_.notify_all();
}

}  // namespace twl
