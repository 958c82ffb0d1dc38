/*
 * Drives a real shell with real native windows on the test's own thread, with a blank page engine
 * standing in for the browser, and checks what the system, the pages and the host's callbacks then
 * see. The test thread is the UI thread, so whatever the shell leaves to its queue, such as making
 * pages, opening menus or checking monitors, happens only while a test pumps messages or calls
 * run(). Messages sent straight to a window of this thread are handled before the call returns, so
 * their direct effects can be read at once. The expected pixel numbers assume a display at 96 DPI.
 */
#include "platform/windows/gui/win32_shell.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

#include "core/window_labels.h"
#include "platform/windows/gui/window_geometry.h"
#include "platform/windows/tray_icon.h"
#include "platform/windows/wide_text.h"
#include "support/windows/blank_page_engine.h"

namespace twl {
namespace {

using namespace std::chrono_literals;
using test_support::BlankPageEngine;

// Owned strings, because the tests pass them as std::string and join them with other text.
const std::string main_label(window_labels::main_panel);
const std::string island_label(window_labels::island);

// Runs the thread's messages until `done` holds; false after `timeout`.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  // The condition is tested before the clock, so one that comes true in the last batch of messages
  // still counts. A handler that runs its own loop, such as a menu, holds this loop up, and the
  // timeout is then not looked at until it returns.
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // The 20 ms limit lets a condition that changes without a message be noticed, and keeps the
    // deadline checked on an idle queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  return true;
}

// The integer passes through uintptr_t so that it has a pointer's width before the cast; 0 becomes
// a null handle.
HWND hwnd(NativeWindow w) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w));
}

// In screen pixels, frame included; all zeros if the call fails.
RECT window_rect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// Left and top are always 0 here, so right and bottom are the width and the height.
RECT client_rect(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

// The shell is declared last and so destroyed first, while the error list that its callback writes
// to still exists.
class Win32ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto engine = std::make_unique<BlankPageEngine>();
    // Taken before the move, since the shell owns the engine from then on.
    engine_ = engine.get();
    Win32ShellOptions options;
    // A shared system icon, which nobody has to destroy.
    options.icon = LoadIconW(nullptr, IDI_APPLICATION);
    options.on_page_error = [this](const std::string& label, const std::string& error) {
      page_errors_.push_back(label + ": " + error);
    };
    shell_ = std::make_unique<Win32Shell>(std::move(engine), options);
    ASSERT_TRUE(shell_->started().ok()) << describe(shell_->started());
  }

  // Both windows of the table, with their pages made.
  void create_both() {
    for (const auto& row : window_table()) {
      Result<void> made = shell_->create_window(row);
      ASSERT_TRUE(made.ok()) << describe(made);
    }
    // create_window returns before the page exists; the engine's answer arrives through the
    // message loop. A failed assertion in here ends only this helper, not the test that called it.
    ASSERT_TRUE(
        pump_until([&] { return engine_->page(main_label) && engine_->page(island_label); }));
  }

  HWND window(const std::string& label) { return hwnd(shell_->native_window(label)); }

  // Not owned: valid only as long as shell_ lives.
  BlankPageEngine* engine_ = nullptr;
  std::vector<std::string> page_errors_;
  std::unique_ptr<Win32Shell> shell_;
};

TEST(WindowGeometry, LogicalPixelsRoundTripExactlyBelowTwiceTheBaseDpi) {
  // The facilities turn a page's physical pixels into the shell's logical ones and back.
  for (unsigned dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
    // The shell's scale is the whole part of dpi / 96: 144 and 168 give 1, 192 and 240 give 2, 288
    // gives 3.
    int scale = shell_scale_for_dpi(dpi);
    EXPECT_EQ(scale, static_cast<int>(dpi / 96)) << dpi;
    for (int physical = 1; physical <= 2000; ++physical) {
      // At scale 1 nothing may be lost. Above it the result must be the nearest multiple: at scale
      // 3, 101 becomes 34 and then 102, off by 1, which is the limit 3 / 2. Cutting off instead
      // would give 33 and 99, off by 2.
      int back = logical_from_physical(physical, scale) * scale;
      if (scale == 1)
        ASSERT_EQ(back, physical) << dpi;
      else
        ASSERT_LE(std::abs(back - physical), scale / 2) << dpi << " " << physical;
    }
  }
  // An unknown DPI of 0 still gives a scale that can be multiplied and divided by.
  EXPECT_EQ(shell_scale_for_dpi(0), 1);
  // CSS pixels use the exact ratio, not the whole scale: 700 * 144 / 96 = 1050 and 36 * 120 / 96 =
  // 45.
  EXPECT_EQ(physical_from_css(700, 144), 1050);
  EXPECT_EQ(physical_from_css(36, 120), 45);
}

TEST_F(Win32ShellTest, MakesBothWindowsOfTheTableHiddenWithTheirStyles) {
  create_both();
  HWND panel = window(main_label), island = window(island_label);
  ASSERT_TRUE(panel && island);
  EXPECT_EQ(shell_->scale_factor(main_label), 1.0);
  EXPECT_FALSE(shell_->scale_factor("nowhere"));

  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A plain truth test would pass with one of
  // them set, so the panel is compared with the whole mask and the island with 0.
  auto style = [](HWND h) { return static_cast<DWORD>(GetWindowLongPtrW(h, GWL_STYLE)); };
  auto ex_style = [](HWND h) { return static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE)); };
  // The panel: caption, close and minimise; no sizing frame, no maximise; in the taskbar.
  EXPECT_EQ(style(panel) & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(style(panel) & WS_SYSMENU);
  EXPECT_TRUE(style(panel) & WS_MINIMIZEBOX);
  EXPECT_FALSE(style(panel) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  EXPECT_FALSE(ex_style(panel) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
  // The island: no caption bit at all, topmost, no taskbar button.
  EXPECT_EQ(style(island) & WS_CAPTION, 0u);
  EXPECT_TRUE(style(island) & WS_POPUP);
  EXPECT_TRUE(ex_style(island) & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style(island) & WS_EX_TOOLWINDOW);

  for (HWND h : {panel, island}) EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_FALSE(shell_->is_visible(main_label));

  wchar_t title[64];
  GetWindowTextW(panel, title, 64);
  EXPECT_EQ(utf8_from_wide(title), "TWL 控制台");

  // Client sizes from the table (96 DPI here); the panel centred in the work area.
  EXPECT_EQ(shell_->inner_size(main_label), (LogicalSize{700, 550}));
  EXPECT_EQ(shell_->inner_size(island_label), (LogicalSize{210, 36}));
  // The midpoints are compared with the work area, which leaves out the taskbar. Halving in whole
  // numbers can drop half a pixel on either side, hence the tolerance of 1.
  RECT work{}, outer = window_rect(panel);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);

  // Each page fills its window.
  RECT page = client_rect(engine_->page(island_label)->child);
  EXPECT_EQ(page.right, 210);
  EXPECT_EQ(page.bottom, 36);

  // A label can be used once: the second call fails through its result, and the page error
  // callback stays silent.
  Result<void> again = shell_->create_window(window_table()[0]);
  ASSERT_FALSE(again.ok());
  EXPECT_NE(again.error().message.find("exists already"), std::string::npos);
  EXPECT_TRUE(page_errors_.empty());
}

TEST_F(Win32ShellTest, EventsReachEveryPageOnceItExistsInOrder) {
  for (const auto& row : window_table()) {
    Result<void> made = shell_->create_window(row);
    ASSERT_TRUE(made.ok()) << describe(made);
  }
  // No page yet: kept for it ("打开设置" in the first moments must still reach the panel).
  shell_->deliver("open-settings-panel", "null");
  ASSERT_TRUE(pump_until([&] { return engine_->page(main_label) && engine_->page(island_label); }));
  shell_->deliver("island-resize", "[150,34]");
  using Delivered = std::vector<std::pair<std::string, std::string>>;
  // deliver takes no label, so both pages must hold the same two events, the kept one ahead of the
  // one delivered live.
  for (const auto& label : {main_label, island_label})
    EXPECT_EQ(engine_->page(label)->delivered,
              (Delivered{{"open-settings-panel", "null"}, {"island-resize", "[150,34]"}}))
        << label;
}

TEST_F(Win32ShellTest, PageMessagesGoToTheHandlerWithTheirWindow) {
  create_both();
  // Without a handler the page still gets an answer, a refusal, rather than being left waiting.
  EXPECT_EQ(engine_->send(island_label, "{}")->value, "not allowed");  // no handler yet
  std::string seen_label, seen_text;
  shell_->set_message_handler([&](const PageMessage& m, Dispatcher::Reply reply) {
    // Copied, so the checks below do not depend on the message outliving the handler.
    seen_label = std::string(m.window_label);
    seen_text = std::string(m.text.value_or(""));
    // Replying inside the handler is what lets send return with the answer already there.
    reply(Answer::success(42));
  });
  auto answer = engine_->send(island_label, "{\"kind\":\"invoke\"}");
  ASSERT_TRUE(answer && answer->ok);
  EXPECT_EQ(answer->value, 42);
  EXPECT_EQ(seen_label, island_label);
  EXPECT_EQ(seen_text, "{\"kind\":\"invoke\"}");
}

TEST_F(Win32ShellTest, APageTheEngineCannotMakeIsReported) {
  // Set before the window is made. The window itself still succeeds; the page's failure comes
  // later, through on_page_error, once messages run.
  engine_->fail_with = "no runtime";
  ASSERT_TRUE(shell_->create_window(window_table()[0]).ok());
  ASSERT_TRUE(pump_until([&] { return !page_errors_.empty(); }));
  EXPECT_EQ(page_errors_[0], main_label + ": no runtime");
  shell_->deliver("system-event", "\"x\"");  // no view: nothing to reach, no crash
}

TEST_F(Win32ShellTest, ShowHidePresentRestoreFocusAndAbove) {
  create_both();
  HWND panel = window(main_label);
  shell_->show(main_label);
  EXPECT_TRUE(IsWindowVisible(panel));
  EXPECT_TRUE(shell_->is_visible(main_label));
  shell_->hide(main_label);
  EXPECT_FALSE(IsWindowVisible(panel));
  EXPECT_FALSE(shell_->is_visible(main_label));

  // Focus and restore leave a hidden window hidden.
  shell_->focus(main_label);
  shell_->restore(main_label);
  EXPECT_FALSE(IsWindowVisible(panel));

  // Present shows, restores from minimised and focuses the page.
  shell_->present(main_label);
  EXPECT_TRUE(shell_->is_visible(main_label));
  // A minimised window still counts as visible to IsWindowVisible, so only IsIconic can show
  // whether it was restored.
  ShowWindow(panel, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(panel));
  shell_->restore(main_label);
  EXPECT_FALSE(IsIconic(panel));
  ShowWindow(panel, SW_MINIMIZE);
  // The earlier present may have focused the page already, so only a rise from this count proves
  // anything.
  int focused_before = engine_->page(main_label)->focused;
  shell_->present(main_label);
  EXPECT_FALSE(IsIconic(panel));
  EXPECT_TRUE(IsWindowVisible(panel));
  // The result is ignored because the next line reports a failure with both counts.
  pump_until([&] { return engine_->page(main_label)->focused > focused_before; }, 1s);
  EXPECT_GT(engine_->page(main_label)->focused, focused_before);

  // Reads the style anew on each call, so it shows what the system holds now.
  auto topmost = [&] { return (GetWindowLongPtrW(panel, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  shell_->set_above(main_label, true);
  EXPECT_TRUE(topmost());
  shell_->set_above(main_label, false);
  EXPECT_FALSE(topmost());
}

TEST_F(Win32ShellTest, MovesResizesAndReportsSizesInLogicalPixels) {
  create_both();
  HWND island = window(island_label), panel = window(main_label);
  shell_->resize(island_label, {300, 50});
  int moves_before = engine_->page(island_label)->parent_moves;
  shell_->move(island_label, {100, 40});
  EXPECT_GT(engine_->page(island_label)->parent_moves, moves_before);  // popups placed anew
  EXPECT_EQ(shell_->inner_size(island_label), (LogicalSize{300, 50}));
  RECT r = window_rect(island);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 300);  // frameless: outer and client alike
  // Moving and resizing through the shell sends the pages no event.
  EXPECT_EQ(engine_->page(island_label)->delivered.size(), 0u);
  EXPECT_EQ(client_rect(engine_->page(island_label)->child).right, 300);  // the page follows
  // Placed by the program: its rectangle is known; the panel the system placed is not.
  EXPECT_EQ(shell_->placed_frame(island_label), (ScreenRect{100, 40, 400, 90}));
  // The last two numbers of the rectangle above are edges, not sizes: 100 + 300 = 400 and 40 + 50
  // = 90.
  EXPECT_EQ(shell_->placed_frame(main_label), std::nullopt);

  // A framed window's size is its client area's.
  shell_->resize(main_label, {640, 480});
  // The frame is added outside the size asked for, so the client area must match it exactly.
  RECT c = client_rect(panel);
  EXPECT_EQ(c.right, 640);
  EXPECT_EQ(c.bottom, 480);

  // screen_size spans all monitors together, while monitor_of gives just the one the window is on;
  // here that is the primary, whose corner is the origin.
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  EXPECT_EQ(shell_->screen_size(island_label), (LogicalSize{width, height}));
  auto monitor = shell_->monitor_of(island_label);
  ASSERT_TRUE(monitor);
  EXPECT_EQ(monitor->x, 0);
  EXPECT_EQ(monitor->y, 0);
  EXPECT_EQ(monitor->width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(monitor->height, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(monitor->scale, 1);
  EXPECT_FALSE(shell_->monitor_of("nowhere"));
}

TEST_F(Win32ShellTest, ListsEveryMonitorWithOnePrimaryCoveringTheVirtualScreen) {
  create_both();
  std::vector<MonitorArea> monitors = shell_->monitors();
  ASSERT_FALSE(monitors.empty());
  int primaries = 0;
  // Starts inside out, so the first monitor replaces all four edges.
  RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const auto& m : monitors) {
    EXPECT_GT(m.width, 0);
    EXPECT_GT(m.height, 0);
    EXPECT_GE(m.scale, 1);
    if (m.primary) {
      ++primaries;
      // The primary monitor is the one at the origin, the size the system gives "the screen".
      EXPECT_EQ(m.x, 0);
      EXPECT_EQ(m.y, 0);
      EXPECT_EQ(m.width, GetSystemMetrics(SM_CXSCREEN));
      EXPECT_EQ(m.height, GetSystemMetrics(SM_CYSCREEN));
    }
    // The type is spelled out because LONG and int differ, and std::min and std::max could not
    // deduce one. A 1920 x 1080 primary at 0,0 with a 1280 x 1024 monitor at -1280,0 gives left
    // -1280 and right 1920, so a width of 3200.
    bounds = {std::min<LONG>(bounds.left, m.x), std::min<LONG>(bounds.top, m.y),
              std::max<LONG>(bounds.right, m.x + m.width),
              std::max<LONG>(bounds.bottom, m.y + m.height)};
  }
  EXPECT_EQ(primaries, 1);
  // The virtual screen's corner is negative when a monitor lies left of or above the primary.
  EXPECT_EQ(bounds.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(bounds.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
  EXPECT_EQ(bounds.right - bounds.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(bounds.bottom - bounds.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));

  // The island's own monitor is one of them.
  auto own = shell_->monitor_of(island_label);
  ASSERT_TRUE(own);
  bool listed = false;
  for (const auto& m : monitors)
    listed = listed || (m.x == own->x && m.y == own->y && m.width == own->width &&
                        m.height == own->height && m.primary == own->primary);
  EXPECT_TRUE(listed);
}

TEST_F(Win32ShellTest, DisplayMessagesThatChangeNothingCallNothing) {
  create_both();
  int changes = 0;
  shell_->set_monitors_changed_handler([&] { ++changes; });
  // As the system sends them: to every top-level window, both of ours included.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  DWORD_PTR result;
  // The broadcast reaches other programs' windows too; the flag and the 2 second limit keep one
  // that hangs from blocking the test.
  SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height),
                      SMTO_ABORTIFHUNG, 2000, &result);
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 2000,
                      &result);
  // A condition that never holds pumps for the full time. The monitor check runs from the queue,
  // so a count read right after the broadcast would be 0 whatever the shell did.
  pump_until([] { return false; }, 300ms);
  EXPECT_EQ(changes, 0);
}

TEST_F(Win32ShellTest, DpiChangeGivesTheIslandItsPageSizeAndTellsTheHostOnce) {
  create_both();
  int changes = 0;
  shell_->set_monitors_changed_handler([&] { ++changes; });
  HWND island = window(island_label), panel = window(main_label);
  shell_->resize(island_label, {300, 50});
  shell_->move(island_label, {100, 40});

  // 100 % to 200 %: twice the size, centred on the system's rectangle (a pixel off here).
  RECT suggested{50, 40, 661, 142};
  SendMessageW(island, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  RECT r = window_rect(island);
  EXPECT_EQ(r.left, 55);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 100);
  EXPECT_EQ(client_rect(engine_->page(island_label)->child).right, 600);  // the page follows
  // The host is told although the monitors are the same, because the DPI of a window it places has
  // changed. The first wait ends at the first call; the second gives a surplus one time to show
  // up.
  EXPECT_TRUE(pump_until([&] { return changes > 0; }));
  pump_until([] { return false; }, 200ms);
  EXPECT_EQ(changes, 1);

  // The panel takes the system's rectangle; the monitors are as they were: nothing to tell.
  RECT panel_suggested{10, 20, 900, 700};
  SendMessageW(panel, WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&panel_suggested));
  r = window_rect(panel);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 900);
  EXPECT_EQ(r.bottom, 700);
  pump_until([] { return false; }, 200ms);
  EXPECT_EQ(changes, 1);

  // While the island is dragged the host hears of it when the drag ends, not during it.
  SendMessageW(island, WM_ENTERSIZEMOVE, 0, 0);
  // These two messages alone put the window into and out of its dragging state, without the
  // system's modal loop. The island keeps its present rectangle as the suggestion while its DPI
  // goes back to 96.
  RECT dragged = window_rect(island);
  SendMessageW(island, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&dragged));
  pump_until([] { return false; }, 200ms);
  EXPECT_EQ(changes, 1);
  SendMessageW(island, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_TRUE(pump_until([&] { return changes > 1; }));
  pump_until([] { return false; }, 200ms);
  EXPECT_EQ(changes, 2);
}

// Wine's virtual desktop can change its resolution; a plain X display here has one mode.
TEST_F(Win32ShellTest, AResolutionChangeIsToldOnceWithTheNewMonitors) {
  DEVMODEW current{};
  // The system reads this size to know the structure's version, so it must be set before the call.
  current.dmSize = sizeof current;
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
  DEVMODEW other = current;
  // Picks a mode that differs from the current one: 800 x 600 when the width is 1024, otherwise
  // 1024 x 768.
  other.dmPelsWidth = current.dmPelsWidth == 1024 ? 800 : 1024;
  other.dmPelsHeight = current.dmPelsWidth == 1024 ? 600 : 768;
  // Only the fields named here are applied; the others copied from the current mode are ignored.
  other.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  // CDS_TEST just asks whether the mode would work and leaves the display alone.
  if (ChangeDisplaySettingsExW(nullptr, &other, nullptr, CDS_TEST, nullptr) !=
      DISP_CHANGE_SUCCESSFUL)
    GTEST_SKIP() << "this display has one mode (tests/windows/in_virtual_desktop.sh has more)";

  create_both();
  int changes = 0;
  shell_->set_monitors_changed_handler([&] { ++changes; });
  // Puts the display back even when an assertion leaves the test early.
  struct Restore {
    ~Restore() { ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }
  } restore;
  ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &other, nullptr, CDS_FULLSCREEN, nullptr),
            DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(pump_until([&] { return changes > 0; }));
  pump_until([] { return false; }, 300ms);
  EXPECT_EQ(changes, 1);  // two windows got the broadcast
  std::vector<MonitorArea> monitors = shell_->monitors();
  // Must stop the test on failure, since the next lines index the first monitor.
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_EQ(monitors[0].width, static_cast<int>(other.dmPelsWidth));
  EXPECT_EQ(monitors[0].height, static_cast<int>(other.dmPelsHeight));

  // Done here as well as in the destructor, so that the way back is seen as a second change while
  // the shell is still listening.
  ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
  EXPECT_TRUE(pump_until([&] { return changes > 1; }));
  EXPECT_EQ(shell_->monitors()[0].width, static_cast<int>(current.dmPelsWidth));
}

TEST_F(Win32ShellTest, CloseHidesThePanelAndTheIslandIgnoresIt) {
  create_both();
  HWND panel = window(main_label), island = window(island_label);
  shell_->show(main_label);
  SendMessageW(panel, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(panel));
  EXPECT_FALSE(IsWindowVisible(panel));
  EXPECT_FALSE(shell_->is_visible(main_label));
  EXPECT_TRUE(shell_->has_window(main_label));

  // Alt+F4 on the island comes as the system command; both ways it stays as it was.
  auto page = engine_->page(island_label);
  shell_->show(island_label);
  SendMessageW(island, WM_SYSCOMMAND, SC_CLOSE, 0);
  SendMessageW(island, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(island));
  EXPECT_TRUE(IsWindowVisible(island));
  EXPECT_TRUE(shell_->is_visible(island_label));
  EXPECT_TRUE(shell_->has_window(island_label));
  // The same handle, so the window was not destroyed and made again.
  EXPECT_EQ(window(island_label), island);
  EXPECT_TRUE(page->alive);
  shell_->hide(island_label);
  EXPECT_FALSE(IsWindowVisible(island));
}

TEST_F(Win32ShellTest, PostRunsWorkInOrderFromEveryThread) {
  constexpr int threads = 4, per_thread = 400;
  std::vector<std::vector<int>> seen(threads);
  // Atomic because work that ran on a wrong thread would count itself there. The vectors need no
  // lock as long as all work runs on the UI thread.
  std::atomic<int> off_thread{0};
  const DWORD ui_thread = GetCurrentThreadId();
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < per_thread; ++i)
        shell_->post([&, t, i] {
          if (GetCurrentThreadId() != ui_thread) ++off_thread;
          seen[t].push_back(i);
        });
    });
  // No messages run during the joins, so all 1600 items are waiting before the loop starts.
  for (auto& p : posters) p.join();
  // Work posted from the UI thread while the queue drains runs after what came before it.
  std::vector<int> tail;
  // If the inner post ran its work in place, the tail would read 2, 1.
  shell_->post([&] {
    shell_->post([&] { tail.push_back(2); });
    tail.push_back(1);
  });
  // PostQuitMessage acts on the calling thread's loop, so it has to run as posted work. The inner
  // item above is queued behind this one and must still run before run() returns.
  shell_->post([] { PostQuitMessage(0); });
  shell_->run();
  for (int t = 0; t < threads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(per_thread)) << t;
    for (int i = 0; i < per_thread; ++i) ASSERT_EQ(seen[t][i], i) << t;
  }
  EXPECT_EQ(off_thread, 0);
  EXPECT_EQ(tail, (std::vector<int>{1, 2}));
}

// Sends keys to the open popup menu from another thread, as a user would type them; notes
// which of its items are greyed.
std::thread type_into_menu(std::vector<WPARAM> keys, std::vector<bool>& greyed) {
  // The keys are copied, but the list is a reference: the caller must keep it alive, and not read
  // it, until the thread is joined. A separate thread is needed because an open menu holds the UI
  // thread in its own loop.
  return std::thread([keys, &greyed] {
    HWND menu = nullptr;
    // Looks for a visible menu window up to 250 times, 20 ms apart, so for about 5 seconds;
    // without one it types nothing and the list stays empty.
    for (int i = 0; i < 250 && !menu; ++i) {
      menu = FindWindowW(L"#32768", nullptr);
      if (menu && !IsWindowVisible(menu)) menu = nullptr;
      if (!menu) Sleep(20);
    }
    if (!menu) return;
    auto items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
    for (int i = 0; items && i < GetMenuItemCount(items); ++i)
      greyed.push_back((GetMenuState(items, i, MF_BYPOSITION) & MF_GRAYED) != 0);
    for (WPARAM key : keys) {
      // Posted rather than sent, because the menu's loop takes its keys from the message queue.
      PostMessageW(menu, WM_KEYDOWN, key, 0);
      PostMessageW(menu, WM_KEYUP, key, 0xC0000000);
    }
  });
}

TEST_F(Win32ShellTest, PopupMenuAnswersTheChosenItemOrNothing) {
  create_both();
  shell_->show(island_label);
  const std::vector<MenuEntry> entries{
      {"settings", "打开设置", true}, {"pinned", "重置位置", false}, {"hide", "隐藏", true}};
  struct Case {
    std::vector<WPARAM> keys;
    std::optional<std::string> chosen;
  };
  // Down from no selection lands on the first item, and up wraps round to the last.
  const Case cases[] = {{{VK_DOWN, VK_RETURN}, "settings"},
                        {{VK_UP, VK_RETURN}, "hide"},
                        {{VK_ESCAPE}, std::nullopt}};
  for (const auto& c : cases) {
    bool answered = false;
    // Starts with a value no case expects, so an answer of nothing differs from no answer.
    std::optional<std::string> chosen{"unset"};
    std::vector<bool> greyed;
    // Started before the pump, which will not return while the menu is open.
    std::thread typist = type_into_menu(c.keys, greyed);
    shell_->popup_menu(island_label, entries, 10, 10, [&](std::optional<std::string> id) {
      answered = true;
      chosen = id;
    });
    EXPECT_FALSE(answered);  // from the queue, not inside the page's message
    bool done = pump_until([&] { return answered; }, 8s);
    // Joined before the assertion: leaving the test with a running thread object would end the
    // whole program. It also makes the greyed list ready to read.
    typist.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(greyed, (std::vector<bool>{false, true, false}));
    // The next typist finds its menu by window class alone, so the old one must be gone first.
    // With no such window the handle is null, which is not visible, and the wait ends.
    pump_until([] { return !IsWindowVisible(FindWindowW(L"#32768", nullptr)); }, 1s);
  }

  bool answered = false;
  // An unknown label must still call back, with no item, so that the caller is not left waiting.
  shell_->popup_menu("nowhere", entries, 0, 0,
                     [&](std::optional<std::string> id) { answered = !id.has_value(); });
  EXPECT_TRUE(pump_until([&] { return answered; }));
}

TEST_F(Win32ShellTest, TrayReportsLeftClicksAndQuitAndGoesWithTheShell) {
  int left_clicks = 0;
  std::vector<std::string> items;
  TrayHandlers handlers;
  handlers.left_click = [&] { ++left_clicks; };
  handlers.menu_item = [&](const std::string& id) { items.push_back(id); };

  Win32Shell no_icon(std::make_unique<BlankPageEngine>(), Win32ShellOptions{});
  Result<void> without_icon = no_icon.create_tray(handlers);
  ASSERT_FALSE(without_icon.ok());
  EXPECT_NE(without_icon.error().message.find("icon"), std::string::npos);

  Result<void> made = shell_->create_tray(handlers);
  ASSERT_TRUE(made.ok()) << describe(made);
  HWND tray = shell_->tray_window();
  ASSERT_TRUE(IsWindow(tray));
  // The refused second call leaves the first icon's window in place.
  EXPECT_FALSE(shell_->create_tray(handlers).ok());  // one icon only
  EXPECT_EQ(shell_->tray_window(), tray);
  // Of these four mouse messages only the left button going down counts as a click.
  for (LPARAM event : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MOUSEMOVE})
    SendMessageW(tray, TrayIcon::callback_message, 0, event);
  EXPECT_EQ(left_clicks, 1);
  // The handler gets the item's id, not its translated label.
  SendMessageW(tray, WM_COMMAND, TrayIcon::first_item_command, 0);
  EXPECT_EQ(items, std::vector<std::string>{"quit"});

  // From here engine_ points to a destroyed engine and must not be used.
  shell_.reset();
  EXPECT_FALSE(IsWindow(tray));
}

// New texts retitle the windows and relabel the tray that exist, and reach those made later.
TEST_F(Win32ShellTest, NewTextsRetitleTheWindowsAndRelabelTheTrayAtOnce) {
  auto title = [this](const std::string& label) {
    wchar_t text[64] = {};
    GetWindowTextW(window(label), text, 64);
    return utf8_from_wide(text);
  };
  // Only the panel is made at first, so that the island, made after the change, shows whether the
  // shell remembers the new texts.
  ASSERT_TRUE(shell_->create_window(*window_row(main_label)).ok());
  ASSERT_TRUE(shell_->create_tray(TrayHandlers{}).ok());
  EXPECT_EQ(shell_->tray()->item_text(0), "强制退出");

  shell_->set_texts(shell_texts(Language::English));
  EXPECT_EQ(title(main_label), "TWL Control Panel");
  EXPECT_EQ(shell_->tray()->item_text(0), "Quit");
  EXPECT_EQ(shell_->tray()->tooltip(), "Tidewell Pro");
  ASSERT_TRUE(shell_->create_window(*window_row(island_label)).ok());
  EXPECT_EQ(title(island_label), "TWL Widget");

  // Going back shows that the texts can be changed repeatedly, not just once from the default.
  shell_->set_texts(shell_texts(Language::Chinese));
  EXPECT_EQ(title(main_label), "TWL 控制台");
  EXPECT_EQ(shell_->tray()->item_text(0), "强制退出");
}

}  // namespace
}  // namespace twl
