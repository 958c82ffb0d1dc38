/*
 * Runs the island window commands against a host whose window registry and window control are
 * fakes, then checks what was answered, moved, raised and emitted. A test fills in the window map,
 * frame and foreground first and then calls a command. The fake control records moves and raises,
 * and the fixture's sink stores an event as one string, its name followed by its payload. Just the
 * animation test gets results from another thread, so it alone waits on the condition variable.
 */
#include "app/island_window_commands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/test_backends.h"

namespace twl {
namespace {

struct FakeRegistry final : WindowRegistry {
  // The transparent comparator lets find take the string_view directly, without building a string.
  std::map<std::string, NativeWindow, std::less<>> windows;
  std::optional<double> scale;
  bool visible = false;
  NativeWindow native_window(std::string_view label) override {
    auto it = windows.find(label);
    return it == windows.end() ? 0 : it->second;
  }
  std::optional<double> scale_factor(std::string_view) override { return scale; }
  // The flag alone is not enough: a window that is not in the map is reported as hidden.
  bool is_visible(std::string_view label) override { return visible && native_window(label) != 0; }
};

// The handle is ignored throughout, so one frame stands for every window. An empty frame plays a
// window whose rectangle cannot be read.
struct FakeControl final : WindowControl {
  // Guards moves, which the animation thread appends to while the test thread is running.
  std::mutex mutex;
  std::optional<WindowFrame> frame;
  std::optional<ForegroundWindow> foreground;
  std::vector<FrameRect> moves;
  std::vector<NativeWindow> raised;
  std::optional<WindowFrame> read_frame(NativeWindow) override { return frame; }
  // Position stays that of the outer rectangle and only the size shrinks: 321 x 115 with one-pixel
  // insets is recorded as 319 x 113.
  void move_resize(NativeWindow, const FrameInsets& insets, const FrameRect& outer) override {
    std::lock_guard lock(mutex);
    // The insets travel with the move so the backend can take the frame off the size.
    moves.push_back({outer.x, outer.y, outer.width - insets.left - insets.right,
                     outer.height - insets.top - insets.bottom});
  }
  std::optional<ForegroundWindow> foreground_window() override { return foreground; }
  void raise_topmost(NativeWindow window) override { raised.push_back(window); }
};

struct WindowFixture {
  std::shared_ptr<FakeControl> control = std::make_shared<FakeControl>();
  FakeRegistry registry;
  std::mutex mutex;
  std::condition_variable event_arrived;
  std::vector<std::string> events;
  // Declared ahead of host, whose initializer calls backends() on it: members are built in
  // declaration order.
  test_support::FixtureSystem system;
  // Last: its animations, stopped first, may still tell the sink above.
  Host host{with_control(system.backends(), control)};

  static SystemBackends with_control(SystemBackends backends,
                                     std::shared_ptr<WindowControl> control) {
    backends.window_control = std::move(control);
    return backends;
  }

  WindowFixture() {
    // Locks and notifies because the resize event comes from the animation's thread.
    host.events.set_sink([this](const std::string& name, const std::string& payload) {
      std::lock_guard lock(mutex);
      events.push_back(name + " " + payload);
      event_arrived.notify_all();
    });
  }
  static IslandResize animation(double sw, double sh, double tw, double th, bool pinned) {
    return {sw, sh, tw, th, pinned};
  }
};

TEST(IslandWindowCommands, WithoutTheWindowAnswerQuietlyAndStillSupersede) {
  WindowFixture f;
  // A readable frame, so that only the missing registry or window can stop the commands.
  f.control->frame = WindowFrame{{0, 0, 10, 10}, {}};
  const FrameRect bounds{-5, -5, 20, 20};
  auto check = [&](const char* situation) {
    std::uint32_t before = f.host.island_animations.generation.current();
    Answer a = start_island_animation(f.host, WindowFixture::animation(150, 34, 320, 115, false),
                                      CallContext{"widget"});
    EXPECT_TRUE(a.ok && a.value.is_null()) << situation;
    // The generation moves on although nothing is animated, because it is advanced before the
    // first early return.
    EXPECT_EQ(f.host.island_animations.generation.current(), before + 1) << situation;
    EXPECT_TRUE(force_window_topmost(f.host).value.is_null()) << situation;
    EXPECT_EQ(is_widget_visible(f.host).value, Json(false)) << situation;
    EXPECT_TRUE(set_window_bounds(f.host, bounds).value.is_null()) << situation;
    EXPECT_TRUE(f.control->moves.empty() && f.control->raised.empty()) << situation;
    // The anchor is claimed after the last early return, so a refused request leaves none.
    EXPECT_FALSE(f.host.island_animations.anchor.is_set()) << situation;
  };
  check("no shell");
  f.host.attach_windows(f.registry);
  // Visible but with no window in the map, the widget must still be answered as not visible.
  f.registry.visible = true;
  check("no island window");
  f.registry.windows["widget"] = 42;
  // Now there is a handle but no rectangle: the request passes the window check and stops at
  // read_frame.
  f.control->frame.reset();
  Answer a = start_island_animation(f.host, WindowFixture::animation(150, 34, 320, 115, false),
                                    CallContext{"widget"});
  EXPECT_TRUE(a.value.is_null());
  EXPECT_FALSE(f.host.island_animations.anchor.is_set()) << "unreadable window";
  EXPECT_TRUE(is_widget_visible(f.host).value.get<bool>());
}

TEST(IslandWindowCommands, AnimationUsesScaleOneWhenUnknownAndSendsOneResize) {
  WindowFixture f;
  f.host.attach_windows(f.registry);
  f.registry.windows["widget"] = 42;
  // The outer rectangle is the 150 x 34 start size plus one pixel on each side. Its horizontal
  // centre is (500 + 652) / 2 = 576 and its top is 100, the point the island grows from. The
  // registry's scale is left empty, which brings in the fallback.
  f.control->frame = WindowFrame{{500, 100, 652, 136}, {1, 1, 1, 1}};
  start_island_animation(f.host, WindowFixture::animation(150, 34, 320.5, 115, false),
                         CallContext{"widget"});
  std::unique_lock lock(f.mutex);
  // The predicate also covers an event that arrived before the wait began.
  ASSERT_TRUE(
      f.event_arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !f.events.empty(); }));
  // The pages get the requested width, 320.5, and not the whole pixels the window was placed at.
  EXPECT_EQ(f.events, std::vector<std::string>{"island-resize [320.5,115.0]"});
  // Only the last move is compared; how many frames came before it is left open.
  std::lock_guard moves_lock(f.control->mutex);
  // 321 x 115 outer at the top centre (576, 100), less the one-pixel frame.
  EXPECT_EQ(f.control->moves.back(), (FrameRect{576 - 160, 100, 319, 113}));
}

TEST(IslandWindowCommands, AFullScreenWindowOnAnotherMonitorLeavesTheIslandOnTop) {
  WindowFixture f;
  f.host.attach_windows(f.registry);
  f.registry.windows["widget"] = 42;
  const ScreenRect first{0, 0, 1920, 1080}, second{1920, 0, 3840, 1080};
  // With announce false the list is recorded and nothing is moved or emitted.
  follow_monitor_change(f.host, {{first, true}, {second, false}}, false);
  f.control->foreground = ForegroundWindow{ForegroundKind::Other, second, second};
  // Wholly on the first monitor (x 885 to 1035 of 0 to 1920), while the foreground window fills
  // the second.
  f.control->frame = WindowFrame{{885, 12, 1035, 46}, {}};
  force_window_topmost(f.host);
  EXPECT_EQ(f.control->raised, std::vector<NativeWindow>{42}) << "video on the other monitor";
  // Now between x 1920 and 3840, the monitor the foreground window fills, so no second raise is
  // recorded.
  f.control->frame = WindowFrame{{2800, 12, 2950, 46}, {}};
  force_window_topmost(f.host);
  EXPECT_EQ(f.control->raised.size(), 1u) << "video on the island's own monitor";
  f.control->frame.reset();
  force_window_topmost(f.host);
  EXPECT_EQ(f.control->raised.size(), 1u) << "island's monitor unknown: as on one monitor";
  EXPECT_TRUE(f.events.empty()) << "recording the list at start tells no page";
}

TEST(IslandWindowCommands, AMonitorChangeKeepsTheIslandWhollyOnAMonitorAndTellsThePages) {
  const ScreenRect first{0, 0, 1920, 1080}, second{1920, 0, 3840, 1080};
  struct Case {
    const char* name;
    ScreenRect island;
    std::vector<MonitorRect> monitors;
    std::vector<FrameRect> moves;  // client rectangles (the fake takes the frame off)
  };
  // In the second case the island is 302 x 70 and the remaining monitor ends at x 1920, so it
  // moves to 1920 - 302 = 1618 and keeps y 300. Less the one-pixel frame, 300 x 68 is recorded.
  // With an empty list there is nowhere to move it to, so it stays.
  const std::vector<Case> cases = {
      {"still on its monitor", {2500, 300, 2802, 370}, {{first, true}, {second, false}}, {}},
      {"its monitor removed", {2500, 300, 2802, 370}, {{first, true}}, {{1618, 300, 300, 68}}},
      {"monitors unknown", {2500, 300, 2802, 370}, {}, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so that moves and events start empty.
    WindowFixture f;
    f.host.attach_windows(f.registry);
    f.registry.windows["widget"] = 42;
    f.control->frame = WindowFrame{c.island, {1, 1, 1, 1}};
    follow_monitor_change(f.host, c.monitors);
    EXPECT_EQ(f.control->moves, c.moves) << c.name;
    EXPECT_EQ(f.events, std::vector<std::string>{"monitors-changed null"}) << c.name;
  }
  // Without the island's window the pages are still told.
  WindowFixture f;
  // No registry is attached, so the window handle is 0 and the move is skipped, but the event is
  // still emitted.
  follow_monitor_change(f.host, {{first, true}});
  EXPECT_TRUE(f.control->moves.empty());
  EXPECT_EQ(f.events, std::vector<std::string>{"monitors-changed null"});
}

TEST(IslandWindowCommands, TopmostFollowsTheForegroundRuleAndBoundsPassUnchanged) {
  WindowFixture f;
  f.host.attach_windows(f.registry);
  f.registry.windows["widget"] = 42;
  const ScreenRect monitor{0, 0, 1280, 720};
  // No monitor list or frame is set, so the island's monitor is unknown and a full-screen
  // foreground window keeps it from being raised.
  f.control->foreground = ForegroundWindow{ForegroundKind::Other, monitor, monitor};
  force_window_topmost(f.host);
  EXPECT_TRUE(f.control->raised.empty());
  f.control->foreground.reset();
  force_window_topmost(f.host);
  EXPECT_EQ(f.control->raised, std::vector<NativeWindow>{42});

  // Needed for the bounds to get through: set_window_bounds does nothing when the frame cannot be
  // read. Zero insets leave the recorded size equal to the one asked for.
  f.control->frame = WindowFrame{{0, 0, 10, 10}, {}};
  // Negative coordinates are passed on as they are, without clamping to a monitor.
  set_window_bounds(f.host, {-1920, -40, 480, 173});
  EXPECT_EQ(f.control->moves, (std::vector<FrameRect>{{-1920, -40, 480, 173}}));
}

}  // namespace
}  // namespace twl
