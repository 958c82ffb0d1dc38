#include "app/island_window_commands.h"

#include <memory>

#include "core/event_emitter.h"
#include "core/event_names.h"
#include "core/island_window_animation.h"
#include "core/island_window_zorder.h"
#include "core/monitor_layout.h"

namespace twl {
namespace {

// Frames go to the window system; the end goes to the pages.
class WindowFrameSink final : public FrameSink {
 public:
  WindowFrameSink(std::shared_ptr<WindowControl> control, NativeWindow window, FrameInsets insets,
                  EventEmitter& events, double target_width, double target_height)
      : control_(std::move(control)),
        window_(window),
        insets_(insets),
        events_(events),
        target_width_(target_width),
        target_height_(target_height) {}

  void place(const FrameRect& frame) override { control_->move_resize(window_, insets_, frame); }
  void finished() override {
    events_.emit(event_names::island_resize, island_resize_payload(target_width_, target_height_));
  }

 private:
  std::shared_ptr<WindowControl> control_;
  NativeWindow window_;
  FrameInsets insets_;
  EventEmitter& events_;
  double target_width_;
  double target_height_;
};

NativeWindow island_window(Host& host) {
  WindowRegistry* windows = host.windows();
  return windows ? windows->native_window(island_window_label) : 0;
}

}  // namespace

Answer start_island_animation(Host& host, const IslandResize& resize, const CallContext& context) {
  // First of all, so that even a request that goes no further stops the running animation.
  const std::uint32_t id = host.island_animations.generation.advance();
  WindowRegistry* windows = host.windows();
  if (!windows || !host.window_control) return Answer::success(nullptr);
  const std::string& label = context.window_label;
  double scale = windows->scale_factor(label).value_or(island_fallback_scale);
  NativeWindow window = windows->native_window(label);
  if (window == 0) return Answer::success(nullptr);
  // A window whose rectangle cannot be read is gone: anchoring at a made-up rectangle would
  // throw the island into a corner.
  std::optional<WindowFrame> frame = host.window_control->read_frame(window);
  if (!frame) return Answer::success(nullptr);

  IslandAnimationPlan plan;
  plan.start_width = resize.start_width;
  plan.start_height = resize.start_height;
  plan.target_width = resize.target_width;
  plan.target_height = resize.target_height;
  plan.pinned = resize.pinned;
  plan.scale = scale;
  plan.id = id;
  plan.anchor = host.island_animations.anchor.claim(frame->outer, id);

  IslandAnimations& animations = host.island_animations;
  auto sink = std::make_shared<WindowFrameSink>(host.window_control, window, frame->insets,
                                                host.events, plan.target_width, plan.target_height);
  bool started = animations.launch([plan, sink, &animations] {
    SteadyAnimationClock clock;
    run_island_animation(plan, animations.generation, animations.anchor, *sink, clock);
  });
  // No thread, no final frame: leave no anchor behind for the next request to grow from.
  if (!started) animations.anchor.release(id);
  return Answer::success(nullptr);
}

// The full rectangle of the monitor the island is on, when both are known.
std::optional<ScreenRect> island_monitor(Host& host, NativeWindow window) {
  if (window == 0) return std::nullopt;
  std::optional<WindowFrame> frame = host.window_control->read_frame(window);
  if (!frame) return std::nullopt;
  return host.display_monitors.with([&](const std::vector<MonitorRect>& monitors) {
    std::optional<std::size_t> index = monitor_of_rect(frame->outer, monitors);
    return index ? std::optional<ScreenRect>(monitors[*index].area) : std::nullopt;
  });
}

Answer force_window_topmost(Host& host) {
  if (!host.windows() || !host.window_control) return Answer::success(nullptr);
  NativeWindow window = island_window(host);
  if (!should_raise_island(host.window_control->foreground_window(),
                           island_monitor(host, window))) {
    return Answer::success(nullptr);
  }
  if (window != 0) host.window_control->raise_topmost(window);
  return Answer::success(nullptr);
}

void follow_monitor_change(Host& host, std::vector<MonitorRect> monitors, bool announce) {
  host.display_monitors.with([&](std::vector<MonitorRect>& kept) { kept = monitors; });
  if (!announce) return;
  NativeWindow window = host.window_control ? island_window(host) : 0;
  std::optional<WindowFrame> frame =
      window != 0 ? host.window_control->read_frame(window) : std::nullopt;
  if (frame) {
    if (std::optional<FrameRect> to = keep_on_a_monitor(frame->outer, monitors)) {
      // A resize still running grows from the new place, not back on the old monitor.
      host.island_animations.anchor.shift(to->x - frame->outer.left, to->y - frame->outer.top);
      host.window_control->move_resize(window, frame->insets, *to);
    }
  }
  // A resize still running ends now, at its target: the page docks the island again after this
  // event, from the size and place the animation ends at, and no later frame undoes that.
  host.island_animations.generation.hurry();
  host.events.emit(event_names::monitors_changed, nullptr);
}

Answer is_widget_visible(Host& host) {
  WindowRegistry* windows = host.windows();
  return Answer::success(windows ? windows->is_visible(island_window_label) : false);
}

Answer set_window_bounds(Host& host, const FrameRect& bounds) {
  if (!host.window_control) return Answer::success(nullptr);
  NativeWindow window = island_window(host);
  if (window == 0) return Answer::success(nullptr);
  std::optional<WindowFrame> frame = host.window_control->read_frame(window);
  if (!frame) return Answer::success(nullptr);
  host.window_control->move_resize(window, frame->insets, bounds);
  return Answer::success(nullptr);
}

}  // namespace twl
