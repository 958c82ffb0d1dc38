// The island window commands on real X windows, under the private Xvfb and openbox that
// island_x_session.sh starts: the animation's final geometry and single event, the topmost rule
// against real foreground windows, and bounds with negative coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/host.h"
#include "core/island_window_animation.h"
#include "x11_backends_for_tests.h"

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Allocations made by each thread, to show that animation frames make none.
namespace {
// One counter for each thread, so that allocations made elsewhere in the process cannot disturb a
// count taken on the test's thread.
thread_local std::size_t allocations_here = 0;
}
// Replaces the allocator for the whole test program; the default array form ends up here too. A
// size of 0 becomes 1 because malloc(0) may return null, which would be mistaken for exhausted
// memory.
void* operator new(std::size_t size) {
  ++allocations_here;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Replaced together with operator new: memory from malloc has to go back through free.
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form, which the compiler may call instead of the plain one.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace twl {
namespace {

using namespace std::chrono_literals;

// Polls on the caller's thread every 10 ms. The condition is tested before the deadline, so one
// that already holds succeeds without sleeping, and a late success still counts if the last test
// sees it.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// X errors that reached the process-wide handler from a connection other than the test's own:
// the backend's errors must stay on its connection, as under GTK they would end the process.
std::atomic<Display*> test_connection{nullptr};
std::atomic<int> leaked_errors{0};

// Xlib has one error handler for the process, and its default one exits. Errors on the test's own
// connection are expected, for example when it asks about a destroyed window, and are dropped; one
// from any other connection fails the running test.
int record_error(Display* d, XErrorEvent* e) {
  if (d != test_connection.load()) {
    ++leaked_errors;
    ADD_FAILURE() << "X error " << int{e->error_code} << " of request " << int{e->request_code}
                  << " on the backend's connection";
  }
  return 0;
}

// The test's own connection: it makes the windows a user would have and looks at them.
class TestDisplay {
 public:
  TestDisplay() : d_(XOpenDisplay(nullptr)) {
    // Set before the handler is installed, so that the handler can tell this connection from the
    // backend's. A null display is kept here and caught by the fixture's SetUp.
    test_connection = d_;
    XSetErrorHandler(record_error);
  }
  ~TestDisplay() {
    if (d_) XCloseDisplay(d_);
  }
  Display* get() const { return d_; }
  Window root() const { return DefaultRootWindow(d_); }
  Atom atom(const char* name) const { return XInternAtom(d_, name, False); }

  struct Options {
    bool decorated = true;
    // Goes into the window's input hint; the islands clear it so that the window manager does not
    // give them the focus.
    bool takes_focus = true;
    const char* type = nullptr;  // _NET_WM_WINDOW_TYPE_...
    bool full_screen = false;
  };

  // Creates and maps a window, and returns once the window manager has taken it over. The hints
  // and properties are set before mapping because the window manager reads them when it handles
  // the map request.
  Window create(int x, int y, unsigned w, unsigned h, Options options) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d_, DefaultScreen(d_));
    Window window = XCreateWindow(d_, root(), x, y, w, h, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel, &attributes);
    XSizeHints size{};
    // Marks position and size as chosen by the user, which window managers respect more than a
    // program's own wish.
    size.flags = USPosition | USSize;
    size.x = x, size.y = y, size.width = static_cast<int>(w), size.height = static_cast<int>(h);
    XSetWMNormalHints(d_, window, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = options.takes_focus ? True : False;
    XSetWMHints(d_, window, &hints);
    if (!options.decorated) {
      // Xlib takes the data of a 32-bit property as an array of C longs, also where a long has 64
      // bits. The same holds for the Atoms passed below.
      long motif[5] = {2, 0, 0, 0, 0};  // decorations: none
      Atom motif_hints = atom("_MOTIF_WM_HINTS");
      XChangeProperty(d_, window, motif_hints, motif_hints, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(motif), 5);
    }
    if (options.type) {
      Atom type = atom(options.type);
      XChangeProperty(d_, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&type), 1);
    }
    if (options.full_screen) {
      // A window that is not mapped yet may state its initial state in the property itself; once
      // it is mapped, changes are requested from the window manager by message.
      Atom state = atom("_NET_WM_STATE_FULLSCREEN");
      XChangeProperty(d_, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&state), 1);
    }
    XMapWindow(d_, window);
    // Sends the queued requests and waits until the server has processed them.
    XSync(d_, False);
    // Managed once the window manager has framed it and it shows.
    EXPECT_TRUE(wait_until([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(d_, window, &a) && a.map_state == IsViewable &&
             !longs(window, "_NET_FRAME_EXTENTS").empty();
    })) << "window not managed";
    return window;
  }

  void destroy(Window window) {
    XDestroyWindow(d_, window);
    XSync(d_, False);
  }

  // Reads up to 1024 items of a 32-bit property, whatever its type. A missing property, another
  // format or a failed request gives an empty list, so callers need no separate error path.
  std::vector<long> longs(Window window, const char* name) const {
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(d_, window, atom(name), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 32) {
      // Xlib returns 32-bit items as C longs, so the buffer is walked as longs and not as 32-bit
      // integers.
      auto* items = reinterpret_cast<long*>(data);
      values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
  }

  // The window manager publishes the active window on the root window; 0 means that it names none.
  Window active() const {
    auto values = longs(root(), "_NET_ACTIVE_WINDOW");
    return values.empty() ? 0 : static_cast<Window>(values[0]);
  }

  // Asks the window manager through a message to the root window, then waits until it reports the
  // window as active, as the change happens in another process.
  void activate(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: no focus-stealing prevention
    // These two masks deliver the event to the window manager, which listens for them on the root
    // window.
    XSendEvent(d_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(d_, False);
    EXPECT_TRUE(wait_until([&] { return active() == window; })) << "not activated";
  }

  bool above(Window window) const {
    for (long state : longs(window, "_NET_WM_STATE")) {
      if (static_cast<Atom>(state) == atom("_NET_WM_STATE_ABOVE")) return true;
    }
    return false;
  }

  // Outer rectangle as the window manager states it: the window plus its frame extents.
  FrameRect outer(Window window) const {
    auto extents = longs(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    // A window without frame extents counts as one with a frame of zero width on each side.
    extents.resize(4, 0);
    XWindowAttributes a{};
    XGetWindowAttributes(d_, window, &a);
    int x = 0, y = 0;
    Window child;
    // Under a window manager the attributes give a position relative to the frame window, so the
    // client's origin is translated to root coordinates instead.
    XTranslateCoordinates(d_, window, root(), 0, 0, &x, &y, &child);
    // With extents 1, 1, 20, 5, a 200 x 100 client at (301, 320) gives an outer rectangle at (300,
    // 300) of 202 x 125.
    return {static_cast<std::int32_t>(x - extents[0]), static_cast<std::int32_t>(y - extents[2]),
            static_cast<std::int32_t>(a.width + extents[0] + extents[1]),
            static_cast<std::int32_t>(a.height + extents[2] + extents[3])};
  }

  // Moves and resizes pass through the window manager and take effect later, so the geometry is
  // polled rather than read once.
  bool settles_at(Window window, const FrameRect& expected) {
    return wait_until([&] { return outer(window) == expected; });
  }

 private:
  Display* d_;
};

// Maps the label "widget" to whichever window the test has made its island. Window and scale are
// atomic because a test can change them while the host reads them on another thread.
class TestRegistry final : public WindowRegistry {
 public:
  explicit TestRegistry(TestDisplay& x) : x_(x) {}
  std::atomic<NativeWindow> island{0};
  std::atomic<double> scale{1.5};
  NativeWindow native_window(std::string_view label) override {
    return label == "widget" ? island.load() : 0;
  }
  std::optional<double> scale_factor(std::string_view) override { return scale.load(); }
  bool is_visible(std::string_view label) override {
    std::lock_guard lock(mutex_);  // the test's display is not shared between threads
    XWindowAttributes a;
    NativeWindow window = native_window(label);
    // With no island the answer is false without a request to the server. For a destroyed window
    // the request fails, its error is dropped by the handler, and the answer is false too.
    return window != 0 && XGetWindowAttributes(x_.get(), window, &a) && a.map_state == IsViewable;
  }

 private:
  TestDisplay& x_;
  std::mutex mutex_;
};

// Runs the island commands through the dispatcher against windows on a second X connection.
// Members are destroyed in reverse order, so the display outlives the host; closing it removes the
// windows that a test left open.
class IslandWindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, which could not work with a null
    // display.
    ASSERT_NE(x.get(), nullptr) << "no X display";
    host.attach_windows(registry);
    // Events can arrive from an animation's thread while the test waits, so the list is guarded
    // and each arrival wakes the waiter.
    host.events.set_sink([this](const std::string& name, const std::string& payload) {
      std::lock_guard lock(mutex);
      events.push_back(name + " " + payload);
      event_arrived.notify_all();
    });
  }

  // Turns the callback into a blocking call. The callback refers to the local promise, so the
  // function must not return before the answer has arrived.
  Answer call(std::string_view name, const Json& args, std::string label = "widget") {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    dispatcher.dispatch(name, args, CallContext{std::move(label)},
                        [&](const Answer& a) { answered.set_value(a); });
    return answer.get();
  }

  // Sizes are in logical units, unlike those of set_bounds: at scale 1.5 a target of 320 x 115
  // becomes 480 x 173 pixels. The answer does not wait for the animation's end; that is what the
  // event is for.
  Answer animate(double sw, double sh, double tw, double th, bool pinned) {
    return call("start_island_animation", Json{{"startWidth", sw},
                                               {"startHeight", sh},
                                               {"targetWidth", tw},
                                               {"targetHeight", th},
                                               {"isPinned", pinned}});
  }

  // Bounds are physical pixels of the outer rectangle and are not multiplied by the scale.
  Answer set_bounds(int x, int y, int w, int h) {
    return call("set_window_bounds", Json{{"x", x}, {"y", y}, {"width", w}, {"height", h}});
  }

  // The events after the last animation has surely ended.
  std::vector<std::string> events_after_settling(std::size_t at_least) {
    std::unique_lock lock(mutex);
    event_arrived.wait_for(lock, 10s, [&] { return events.size() >= at_least; });
    // The predicate never holds, so this waits the full 500 ms with the mutex released. A surplus
    // event gets its chance to arrive and to break the exact comparison in the test.
    event_arrived.wait_for(lock, 500ms, [] { return false; });
    return events;
  }

  // An undecorated island of 150 x 34 at scale 1.5, outer rectangle exactly as placed.
  Window make_island(int x, int y) {
    Window island = this->x.create(x, y, 225, 51, {.decorated = false, .takes_focus = false});
    // Has to be set before set_bounds, whose command finds the window by its label through the
    // registry.
    registry.island = island;
    // Placing it through the command overrides whatever position the window manager chose, so the
    // tests can calculate from exact coordinates.
    EXPECT_TRUE(set_bounds(x, y, 225, 51).ok);
    EXPECT_TRUE(this->x.settles_at(island, {x, y, 225, 51}));
    return island;
  }

  TestDisplay x;
  TestRegistry registry{x};
  std::mutex mutex;
  std::condition_variable event_arrived;
  std::vector<std::string> events;
  test_support::FixtureSystem system;
  // After what its animations use, which it stops first.
  Host host{test_support::with_x11_window_control(system.backends())};
  Dispatcher dispatcher{make_command_table(host), host.runtime};
};

TEST_F(IslandWindowOnX, AnimationEndsOnTheTargetAroundItsTopCentreWithOneEvent) {
  Window island = make_island(500, 100);
  EXPECT_TRUE(animate(150, 34, 320, 115, false).value.is_null());
  EXPECT_EQ(events_after_settling(1), std::vector<std::string>{"island-resize [320.0,115.0]"});
  // 172.5 rounds to 173; the top centre (612, 100) stays.
  EXPECT_TRUE(x.settles_at(island, {372, 100, 480, 173}));
  EXPECT_TRUE(registry.is_visible("widget"));
  EXPECT_EQ(call("is_widget_visible", Json::object()).value, Json(true));
}

// The bottom edge is 600 + 51 = 651, so at the final height of 173 the top edge moves up to 478
// while the left edge stays at 40.
TEST_F(IslandWindowOnX, PinnedAnimationKeepsTheBottomLeftCorner) {
  Window island = make_island(40, 600);
  animate(150, 34, 320, 115, true);
  EXPECT_EQ(events_after_settling(1), std::vector<std::string>{"island-resize [320.0,115.0]"});
  EXPECT_TRUE(x.settles_at(island, {40, 651 - 173, 480, 173}));
}

// The first animation is overtaken and must send no event. The second keeps the first one's
// centre, 612, rather than one measured halfway: 245 x 1.5 rounds to 368, half of it is 184, and
// the left edge becomes 428.
TEST_F(IslandWindowOnX, ASecondRequestSupersedesTheFirstAndGrowsFromItsAnchor) {
  Window island = make_island(500, 100);
  animate(150, 34, 320, 115, false);
  // Gives the first animation time to move the window before it is superseded.
  std::this_thread::sleep_for(50ms);
  animate(320, 115, 245, 38, false);
  EXPECT_EQ(events_after_settling(1), std::vector<std::string>{"island-resize [245.0,38.0]"});
  EXPECT_TRUE(x.settles_at(island, {612 - 184, 100, 368, 57}));
}

// The registry keeps the XID of the destroyed window, so the later commands address a window that
// no longer exists. They must still answer null, and the backend's X errors must not reach the
// process-wide handler.
TEST_F(IslandWindowOnX, AWindowClosedUnderTheAnimationIsQuiet) {
  Window island = make_island(500, 100);
  animate(150, 34, 320, 115, false);
  std::this_thread::sleep_for(100ms);
  x.destroy(island);
  // The animation runs out against a window that is gone; the process keeps going.
  EXPECT_EQ(events_after_settling(1), std::vector<std::string>{"island-resize [320.0,115.0]"});
  EXPECT_TRUE(call("set_window_bounds", Json{{"x", 1}, {"y", 1}, {"width", 5}, {"height", 5}})
                  .value.is_null());
  EXPECT_TRUE(call("force_window_topmost", Json::object()).value.is_null());
  EXPECT_EQ(call("is_widget_visible", Json::object()).value, Json(false));
  // Now the label leads to no window at all, and starting an animation still answers null.
  registry.island = 0;
  EXPECT_TRUE(animate(150, 34, 320, 115, false).value.is_null());
}

TEST_F(IslandWindowOnX, BoundsPlaceTheOuterRectangleExactlyEvenWithAFrame) {
  // A decorated window: the title bar and borders are part of the outer rectangle.
  Window island = x.create(300, 300, 200, 100, {.decorated = true, .takes_focus = false});
  registry.island = island;
  // One rectangle has negative coordinates, the other is lower than the client area was at first,
  // so the frame has to be subtracted from the size as well as from the position.
  for (FrameRect r : {FrameRect{-40, -25, 333, 222}, FrameRect{700, 400, 201, 99}}) {
    EXPECT_TRUE(set_bounds(r.x, r.y, r.width, r.height).value.is_null());
    EXPECT_TRUE(x.settles_at(island, r)) << r.x << "," << r.y;
  }
}

// Each case puts a window in front, runs the command and checks whether the island was raised. A
// front window prevents it by being a menu or by covering the whole screen; a desktop window does
// not, though it covers the screen too.
TEST_F(IslandWindowOnX, TopmostLeavesMenusAndFullScreenAloneAndRaisesOtherwise) {
  struct Case {
    const char* name;
    TestDisplay::Options front;
    FrameRect place;
    bool raise;
  };
  const std::vector<Case> cases = {
      {"full-screen window", {.full_screen = true}, {0, 0, 1280, 720}, false},
      {"one pixel narrower", {.decorated = false}, {0, 0, 1279, 720}, true},
      {"menu", {.type = "_NET_WM_WINDOW_TYPE_MENU"}, {100, 100, 200, 300}, false},
      {"full-screen desktop",
       {.decorated = false, .type = "_NET_WM_WINDOW_TYPE_DESKTOP"},
       {0, 0, 1280, 720},
       true},
      {"nothing in front", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new island for each case, so that an above state set in one case cannot carry over to the
    // next.
    Window island = make_island(565, 0);
    Window front = 0;
    // A width of 0 marks the case that has no front window.
    if (c.place.width > 0) {
      front = x.create(c.place.x, c.place.y, static_cast<unsigned>(c.place.width),
                       static_cast<unsigned>(c.place.height), c.front);
      x.activate(front);
      // Only here is the exact size checked: the full-screen cases depend on it, 1280 against 1279
      // wide, while a decorated window's frame would change its outer rectangle.
      if (c.front.full_screen || !c.front.decorated) {
        ASSERT_TRUE(x.settles_at(front, c.place));
      }
    } else {
      // openbox may leave the last, destroyed, window named as active.
      ASSERT_TRUE(wait_until([&] {
        auto managed = x.longs(x.root(), "_NET_CLIENT_LIST");
        return std::find(managed.begin(), managed.end(), static_cast<long>(x.active())) ==
               managed.end();
      }));
    }
    EXPECT_TRUE(call("force_window_topmost", Json::object()).value.is_null());
    if (c.raise) {
      EXPECT_TRUE(wait_until([&] { return x.above(island); }));
    } else {
      // That nothing happens cannot be polled for, so a wrong raise gets a fixed time to show.
      std::this_thread::sleep_for(300ms);
      EXPECT_FALSE(x.above(island));
    }
    if (front) x.destroy(front);
    x.destroy(island);
  }
}

// The real backend, driven frame by frame: no frame allocates, and they land in place.
TEST_F(IslandWindowOnX, FramesMakeNoAllocation) {
  Window island = make_island(500, 100);
  auto frame = host.window_control->read_frame(island);
  ASSERT_TRUE(frame);
  // Notes the allocation count at the start of each frame, in a fixed array so that the recording
  // itself allocates nothing.
  struct CountingSink final : FrameSink {
    WindowControl* control;
    NativeWindow window;
    FrameInsets insets;
    std::size_t counts[128] = {};
    std::size_t frames = 0;
    void place(const FrameRect& f) override {
      // Stopping at 127 keeps a slot free for the count that finished() writes.
      if (frames < 127) counts[frames++] = allocations_here;
      control->move_resize(window, insets, f);
    }
    // Closes the last interval, so that the final frame's move is measured as well.
    void finished() override { counts[frames] = allocations_here; }
  } sink;
  sink.control = host.window_control.get();
  sink.window = island;
  sink.insets = frame->insets;
  AnimationGeneration generation;
  ResizeAnchorState anchor;
  IslandAnimationPlan plan{150, 34, 320, 115, 1.5, generation.advance(), {}, false};
  // The anchor is claimed under the plan's own id and from the rectangle read before the first
  // frame, since later frames move the window.
  plan.anchor = anchor.claim(frame->outer, plan.id);
  SteadyAnimationClock clock;
  ASSERT_EQ(run_island_animation(plan, generation, anchor, sink, clock),
            AnimationOutcome::Finished);
  // Guards against a pass that proves little because hardly any frames ran.
  ASSERT_GT(sink.frames, 30u);
  // An equal count at every frame means that neither the moves nor the work between them
  // allocated. The first count is the baseline, so allocations made before the first frame do not
  // matter.
  for (std::size_t i = 1; i <= sink.frames; ++i) EXPECT_EQ(sink.counts[i], sink.counts[0]) << i;
  EXPECT_TRUE(x.settles_at(island, {372, 100, 480, 173}));
}

}  // namespace
}  // namespace twl
