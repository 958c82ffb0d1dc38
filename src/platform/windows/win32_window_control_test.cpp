// The island commands' window backend on real windows (under Wine, on a private X display).
#include "platform/windows/win32_window_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <thread>

#include "core/island_window_animation.h"
#include "core/island_window_zorder.h"

namespace twl {
namespace {

NativeWindow native(HWND window) {
  return reinterpret_cast<std::uintptr_t>(window);
}

struct TestWindows {
  HWND island, plain, full_screen, desktop;
};

// The windows live on a thread of their own that pumps their messages, as a shell's window
// thread does; the tests call the backend from their own thread, as commands and animations do.
class WindowThread {
 public:
  WindowThread() {
    std::promise<TestWindows> made;
    auto windows = made.get_future();
    thread_ = std::thread([this, &made] {
      // Written before the promise is fulfilled, so the id is there for the destructor once the
      // constructor has returned.
      thread_id_ = GetCurrentThreadId();
      made.set_value(create());
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    });
    windows_ = windows.get();
  }
  ~WindowThread() {
    // WM_QUIT makes GetMessageW return 0 and ends the pump; without it the join would wait
    // forever. The windows go with their thread.
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  const TestWindows& windows() const { return windows_; }

  // Asked of the window's own thread, as a user's click would; true once it is in front.
  static bool bring_to_front(HWND window) {
    // SendMessageW returns only after the window's own thread has run `procedure`.
    SendMessageW(window, bring_to_front_message, 0, 0);
    // The change of foreground may show later, so it is polled up to 100 times, 20 ms apart: about
    // two seconds.
    for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i) Sleep(20);
    return GetForegroundWindow() == window;
  }

 private:
  static HWND make(const wchar_t* window_class, DWORD style, DWORD ex_style, RECT r) {
    return CreateWindowExW(ex_style, window_class, L"test", style | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  static constexpr UINT bring_to_front_message = WM_APP + 1;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == bring_to_front_message) return SetForegroundWindow(window);
    return DefWindowProcW(window, message, w, l);
  }
  static void register_class(const wchar_t* name) {
    WNDCLASSW c{};
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = name;
    RegisterClassW(&c);
  }
  TestWindows create() {
    register_class(L"TwlTestWindow");
    // The backend tells kinds apart by class name, so a window of this class plays the desktop.
    register_class(L"Progman");
    // Two windows cover the primary monitor exactly, so only the class name tells the full-screen
    // one from the desktop.
    RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The rectangles are edges: 500 to 650 and 100 to 134 make the island 150 x 34.
    return {make(L"TwlTestWindow", WS_POPUP, WS_EX_TOOLWINDOW, {500, 100, 650, 134}),
            make(L"TwlTestWindow", WS_OVERLAPPEDWINDOW, 0, {100, 200, 500, 500}),
            make(L"TwlTestWindow", WS_POPUP, 0, monitor), make(L"Progman", WS_POPUP, 0, monitor)};
  }

  std::thread thread_;
  DWORD thread_id_ = 0;
  TestWindows windows_{};
};

class Win32WindowControlTest : public ::testing::Test {
 protected:
  // Has to stay before `w`, which is bound to this object's windows; members are built in the
  // order they are declared.
  WindowThread thread;
  std::shared_ptr<WindowControl> control = make_win32_window_control();
  const TestWindows& w = thread.windows();

  ScreenRect rect_of(HWND window) { return control->read_frame(native(window)).value().outer; }
  bool is_topmost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }
};

// Puts each frame of the animation on the real window and counts the calls.
class Sink final : public FrameSink {
 public:
  Sink(WindowControl& control, NativeWindow window) : control_(control), window_(window) {}
  void place(const FrameRect& frame) override {
    control_.move_resize(window_, {}, frame);
    ++frames;
  }
  void finished() override { ++finished_count; }
  int frames = 0;
  int finished_count = 0;

 private:
  WindowControl& control_;
  NativeWindow window_;
};

TEST_F(Win32WindowControlTest, TheSpringBringsARealWindowToItsFinalRectangle) {
  struct Case {
    bool pinned;
    ScreenRect expected;  // from 500,100 150 x 34 to 320 x 115 logical at scale 1.5
  };
  // At scale 1.5 the target is 480 wide and 172.5 high, taken as 173. Unpinned, the centre is 500
  // + 75 = 575, so left is 575 - 240 = 335, right 815 and bottom 100 + 173 = 273. Pinned, the
  // bottom stays at 134, so top is 134 - 173 = -39, and left stays at 500 with right at 980.
  const Case cases[] = {
      {false, {335, 100, 815, 273}},  // top centre 575 kept, 172.5 rounded up
      {true, {500, -39, 980, 134}},   // bottom-left corner kept, growing upwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pinned);
    // The case before left the window at its own final rectangle, so each one starts again from
    // the same place.
    control->move_resize(native(w.island), {}, {500, 100, 150, 34});
    IslandAnimations animations;
    IslandAnimationPlan plan{150, 34, 320, 115, 1.5, animations.generation.advance(), {}, c.pinned};
    // The anchor is claimed from the window's real rectangle under this plan's id, before the
    // animation runs.
    plan.anchor = animations.anchor.claim(rect_of(w.island), plan.id);
    Sink sink(*control, native(w.island));
    SteadyAnimationClock clock;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_island_animation(plan, animations.generation, animations.anchor, sink, clock),
              AnimationOutcome::Finished);
    EXPECT_GE(std::chrono::steady_clock::now() - start, island_animation_duration);
    EXPECT_EQ(sink.finished_count, 1);
    // More than ten frames shows that the window moved in steps and did not jump to its end.
    EXPECT_GT(sink.frames, 10);
    EXPECT_EQ(rect_of(w.island), c.expected);
    EXPECT_FALSE(animations.anchor.is_set());
  }
}

TEST_F(Win32WindowControlTest, BoundsGoToTheSystemUnchangedNegativeOnesToo) {
  // The first bounds must read back as the edges -300,-20,-100,30: nothing is pulled back onto the
  // screen.
  for (FrameRect bounds : {FrameRect{-300, -20, 200, 50}, FrameRect{40, 700, 333, 77}}) {
    control->move_resize(native(w.island), {}, bounds);
    EXPECT_EQ(rect_of(w.island),
              (ScreenRect{bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height}));
  }
  // 0 stands for no window, and read_frame turns it down before asking the system.
  EXPECT_FALSE(control->read_frame(0).has_value());
}

// force_window_topmost's rule on what the backend reports of the real window in front.
TEST_F(Win32WindowControlTest, TheIslandGoesOnTopUnlessAFullScreenWindowIsInFront) {
  struct Case {
    HWND front;
    ForegroundKind kind;
    bool raised;
  };
  // The last two windows have the same rectangle, so the third case shows that the desktop's kind
  // outweighs its covering the monitor.
  const Case cases[] = {
      {w.plain, ForegroundKind::Other, true},
      {w.full_screen, ForegroundKind::Other, false},
      {w.desktop, ForegroundKind::Desktop, true},  // "Progman" covering the monitor
  };
  for (const auto& c : cases) {
    // Takes off the topmost bit an earlier case may have set; otherwise a leftover would pass for
    // a raise.
    SetWindowPos(w.island, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ASSERT_FALSE(is_topmost(w.island));
    if (!WindowThread::bring_to_front(c.front)) {
      // The skip ends the whole test, with the remaining cases and the check after the loop.
      GTEST_SKIP() << "not run: the system did not bring the test window to the front";
    }
    auto front = control->foreground_window();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->kind, c.kind);
    EXPECT_EQ(front->monitor,
              (ScreenRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    if (should_raise_island(front)) control->raise_topmost(native(w.island));
    EXPECT_EQ(is_topmost(w.island), c.raised) << window_class_name(native(c.front));
  }
  // Placing a window keeps it where it is in the z-order band.
  control->move_resize(native(w.island), {}, {10, 10, 150, 34});
  // The desktop case, the last one, raised the island, and move_resize passes SWP_NOZORDER, so the
  // bit must still be set.
  EXPECT_TRUE(is_topmost(w.island));
}

TEST_F(Win32WindowControlTest, TheIslandStyleLosesItsCaptionOnly) {
  const LONG_PTR before = GetWindowLongPtrW(w.plain, GWL_STYLE);
  // Both caption bits have to be there at the start, or the comparison below would prove nothing.
  ASSERT_EQ(before & WS_CAPTION, WS_CAPTION);
  apply_island_window_style(native(w.plain));
  EXPECT_EQ(GetWindowLongPtrW(w.plain, GWL_STYLE), before & ~static_cast<LONG_PTR>(WS_CAPTION));
}

}  // namespace
}  // namespace twl
