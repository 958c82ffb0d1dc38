// Frame pacing of the island resize animation on a real X window (run it under
// tests/gui/island_x_session.sh): frames placed per 400 ms animation and the gaps between them,
// next to the ideal of 50 frames 8 ms apart, and how many of the frames' sizes the X server
// applied to the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/island_window_animation.h"
#include "platform/linux/x11_window_control.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// Grows and shrinks a real X window in turn through the animation code and turns the recorded
// frames into pacing counters. For each run the benchmark reads the window's current frame, builds
// a plan and plays it; the sink hands each frame to the window control and notes the time. With
// timing paused, it then sums gaps and size changes and counts the configure events that arrived
// on its own display connection.
struct TimingSink final : twl::FrameSink {
  twl::WindowControl* control = nullptr;
  twl::NativeWindow window = 0;
  twl::FrameInsets insets;
  std::array<Clock::time_point, 128> times{};
  std::array<twl::FrameRect, 128> frames{};
  std::size_t count = 0;
  void place(const twl::FrameRect& frame) override {
    control->move_resize(window, insets, frame);
    // The time is taken after move_resize returns, so a gap includes that call. Past 128 frames
    // the window still moves, but nothing more is recorded and count stays at 128.
    if (count < times.size()) {
      frames[count] = frame;
      times[count++] = Clock::now();
    }
  }
  void finished() override {}
};

void BM_IslandAnimationFramePacing(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("needs an X display: run under tests/gui/island_x_session.sh");
    return;
  }
  // 225 x 51 is 150 x 34 times the plan's 1.5, so the window starts at the size the first, growing
  // run animates from.
  Window island = XCreateSimpleWindow(d, DefaultRootWindow(d), 500, 100, 225, 51, 0, 0, 0);
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  XSetWMNormalHints(d, island, &hints);
  XSelectInput(d, island, StructureNotifyMask);
  XMapWindow(d, island);
  // Xlib buffers requests; without this round trip the map request could sit unsent during the
  // sleep.
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the window manager frame it

  auto control = twl::make_x11_window_control();
  twl::AnimationGeneration generation;
  twl::ResizeAnchorState anchor;
  twl::SteadyAnimationClock clock;
  double frames = 0, gap_sum_ms = 0, gaps = 0, worst_gap_ms = 0, distinct_sizes = 0, applied = 0;
  bool grow = true;
  for (auto _ : state) {
    auto frame = control->read_frame(island);
    if (!frame) {
      state.SkipWithError("the window cannot be read");
      break;
    }
    TimingSink sink;
    sink.control = control.get();
    sink.window = island;
    sink.insets = frame->insets;
    twl::IslandAnimationPlan plan{grow ? 150.0 : 320.0,
                                  grow ? 34.0 : 115.0,
                                  grow ? 320.0 : 150.0,
                                  grow ? 115.0 : 34.0,
                                  1.5,
                                  generation.advance(),
                                  {},
                                  false};
    // The claim needs plan.id, so the generation has to be advanced before it.
    plan.anchor = anchor.claim(frame->outer, plan.id);
    grow = !grow;
    while (XPending(d)) {  // only this animation's configure events count
      XEvent e;
      XNextEvent(d, &e);
    }
    const auto start = Clock::now();
    twl::run_island_animation(plan, generation, anchor, sink, clock);
    state.PauseTiming();
    frames += static_cast<double>(sink.count);
    // The first gap runs from the start to the first frame, so 50 frames give 50 gaps, not 49.
    auto previous = start;
    for (std::size_t i = 0; i < sink.count; ++i) {
      double gap = std::chrono::duration<double, std::milli>(sink.times[i] - previous).count();
      gap_sum_ms += gap;
      worst_gap_ms = std::max(worst_gap_ms, gap);
      previous = sink.times[i];
      // Compares with the frame before, so this counts changes rather than unique sizes: widths
      // 150, 151, 151, 152 at one height give 3.
      if (i == 0 || sink.frames[i].width != sink.frames[i - 1].width ||
          sink.frames[i].height != sink.frames[i - 1].height) {
        ++distinct_sizes;
      }
    }
    gaps += static_cast<double>(sink.count);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The round trip brings the events the server has already sent into the local queue before
    // they are counted.
    XSync(d, False);
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      // Synthetic events come from a client such as the window manager, not from the server
      // applying a size, so they are left out.
      if (e.type == ConfigureNotify && !e.xconfigure.send_event) ++applied;
    }
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / runs;
  state.counters["ideal_frames"] = 50;
  state.counters["gap_mean_ms"] = gaps > 0 ? gap_sum_ms / gaps : 0;
  // The worst gap is the largest over all runs together, while the frame and size counters are
  // averages per run.
  state.counters["gap_worst_ms"] = worst_gap_ms;
  state.counters["ideal_gap_ms"] = 8;
  state.counters["sizes_requested"] = distinct_sizes / runs;
  state.counters["sizes_applied"] = applied / runs;
  XDestroyWindow(d, island);
  XCloseDisplay(d);
}
// As the direction flips after each plan, 20 iterations make ten growing and ten shrinking runs.
BENCHMARK(BM_IslandAnimationFramePacing)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
