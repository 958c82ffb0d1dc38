/*
 * Makes the native windows that hold the web pages, carries out host calls that name a window by
 * its label, and routes window messages to the matching record. create_window adds a record, makes
 * and sizes a hidden window, then asks the engine for a page view, which arrives later through a
 * callback. Messages pass through procedure() to handle(), which keeps the record's handle, DPI
 * and visibility current. Menus and monitor checks are posted to the UI thread queue and run from
 * the message loop. native_window, scale_factor and is_visible lock the list; find() does not and
 * belongs on the UI thread.
 */
#include "platform/windows/gui/win32_shell.h"

#include <windows.h>
//
#include <shellscalingapi.h>

#include "core/text_scale.h"

#include "platform/windows/gui/display_changes.h"
#include "platform/windows/gui/native_popup_menu.h"
#include "platform/windows/gui/text_size_setting.h"
#include "platform/windows/gui/window_geometry.h"
#include "platform/windows/gui/window_styles.h"
#include "platform/windows/shell_url_opener.h"
#include "platform/windows/tray_icon.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32_window_control.h"

namespace twl {
namespace {

constexpr const wchar_t* shell_window_class = L"TidewellWindow";
// For SetWindowPos calls that change only the stacking order: the position and size arguments are
// then ignored and the window is not activated.
constexpr UINT keep_place = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// GetDpiForWindow answers 0 for an invalid window; the default keeps that 0 out of the scaling
// that follows.
unsigned window_dpi(HWND window) {
  UINT dpi = GetDpiForWindow(window);
  return dpi == 0 ? default_dpi : dpi;
}

// The outer size that gives the window this client size at its DPI.
SIZE outer_size_for_client(HWND window, int width, int height, unsigned dpi) {
  // The rectangle starts as the client area and is grown outwards by the frame, so its left and
  // top may turn negative; only the differences count.
  RECT r{0, 0, width, height};
  auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&r, style, FALSE, ex_style, dpi);
  return {r.right - r.left, r.bottom - r.top};
}

ScreenRect screen_rect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// The island: sized from its page and placed by the host.
bool placed_by_host(const WindowRow& row) {
  return !row.decorated;
}

// Only collects the handles through the vector whose address travels in the LPARAM. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
}

bool primary_button_down() {
  // GetAsyncKeyState reads the physical buttons.
  int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  // The high bit tells whether the button is down at this moment; the other bits are masked off.
  return (GetAsyncKeyState(button) & 0x8000) != 0;
}

}  // namespace

Win32Shell::Win32Shell(std::unique_ptr<PageEngine> engine, Win32ShellOptions options)
    : options_(std::move(options)), engine_(std::move(engine)) {
  // A constructor has no result to return, so a failure to make the queue is kept here and handed
  // out by create_window.
  started_ = queue_.create();
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = reinterpret_cast<WNDPROC>(&Win32Shell::procedure);
  c.hInstance = GetModuleHandleW(nullptr);
  c.hIcon = options_.icon;
  c.hIconSm = options_.icon;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour can stand in for a brush handle when raised by one, which keeps colour 0
  // distinct from "no brush".
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  c.lpszClassName = shell_window_class;
  RegisterClassExW(&c);  // registered by an earlier shell: fine
  known_monitors_ = monitors();
}

// DestroyWindow sends WM_DESTROY before it returns, and handle() then still uses the record and
// this shell, so the windows must go while both are alive.
Win32Shell::~Win32Shell() {
  tray_.reset();
  for (auto& w : windows_) {
    w.view.reset();  // before its parent window goes
    if (w.window) DestroyWindow(w.window);
  }
}

// The steps depend on each other: the record must exist before the window, whose first messages
// look for it; the DPI must be known before the window is sized; and the view is asked for last,
// with the finished window as its parent.
Result<void> Win32Shell::create_window(const WindowRow& row) {
  if (!started_) return started_;
  if (!engine_) return Error{"no web engine to show the pages"};
  if (has_window(row.label))
    return Error{"the window \"" + std::string(row.label) + "\" exists already"};
  Win32ShellWindow* w;
  {
    // The lookups that lock this mutex cannot walk the list while it grows. The lock ends before
    // the window is made, since creation already sends messages to handle().
    std::lock_guard lock(windows_mutex_);
    w = &windows_.emplace_back();
  }
  w->shell = this;
  w->row = row;
  // Read once and kept in the record, so that the window's size and the page's zoom use the same
  // factor.
  if (row.text_scale == TextScale::Page) w->text_scale = system_text_scale();
  NativeWindowStyle style = native_window_style(row);
  std::wstring title = wide_from_utf8(texts_.title_of(row.label));
  // Hidden until shown; sized and placed once its DPI is known.
  HWND window = CreateWindowExW(style.ex_style, shell_window_class, title.c_str(), style.style,
                                CW_USEDEFAULT, CW_USEDEFAULT, row.width, row.height, nullptr,
                                nullptr, GetModuleHandleW(nullptr), w);
  if (!window) {
    return Error{"the window \"" + std::string(row.label) + "\" cannot be created (error " +
                 std::to_string(GetLastError()) + ")"};
  }
  // From here on native_window, scale_factor and is_visible find the window: they take a handle of
  // 0 as no window.
  w->native = reinterpret_cast<std::uintptr_t>(window);
  w->dpi = window_dpi(window);
  if (!row.decorated) apply_island_window_style(w->native);
  if (options_.icon) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(options_.icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(options_.icon));
  }
  place_new_window(*w);
  request_view(*w);
  return {};
}

void Win32Shell::place_new_window(Win32ShellWindow& w) {
  // The table's sizes are the page's CSS pixels: scaled by the DPI, whatever it is, and grown by
  // the text size within the work area (the page is zoomed by as much: see the page engine).
  unsigned dpi = w.dpi;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(w.window, MONITOR_DEFAULTTOPRIMARY), &info);
  const RECT& area = info.rcWork;
  // An empty client area leaves just the borders and caption, which are taken off the work area to
  // get the room left for the page.
  SIZE frame = outer_size_for_client(w.window, 0, 0, dpi);
  LogicalSize room{
      static_cast<int>((area.right - area.left - frame.cx) / dpi_scale(dpi)),
      static_cast<int>((area.bottom - area.top - frame.cy) / dpi_scale(dpi)),
  };
  LogicalSize size = text_scaled_size({w.row.width, w.row.height}, w.text_scale, room);
  SIZE outer = outer_size_for_client(w.window, physical_from_css(size.width, dpi),
                                     physical_from_css(size.height, dpi), dpi);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  int x = 0, y = 0;
  // The centre is that of the work area, without the taskbar: an area from 0 to 1920 and an outer
  // width of 800 give x = 0 + (1920 - 800) / 2 = 560. A window that is not centred keeps the place
  // the system chose, and x and y are ignored.
  if (w.row.centred) {
    x = area.left + (area.right - area.left - outer.cx) / 2;
    y = area.top + (area.bottom - area.top - outer.cy) / 2;
  } else {
    flags |= SWP_NOMOVE;
  }
  SetWindowPos(w.window, nullptr, x, y, outer.cx, outer.cy, flags);
}

void Win32Shell::request_view(Win32ShellWindow& w) {
  PageViewRequest request;
  request.parent = w.window;
  request.row = w.row;
  request.zoom = w.text_scale;
  request.switches = options_.switches;
  // The handler is looked up for each message, so one installed after the view was requested is
  // used too. Until there is one, the page still gets an answer, a failure.
  request.on_message = [this](const PageMessage& message, Dispatcher::Reply reply) {
    if (handler_)
      handler_(message, std::move(reply));
    else
      reply(Answer::failure("not allowed"));
  };
  request.post_to_ui = [this](std::function<void()> work) { post(std::move(work)); };
  // The callback keeps this address, as does the window's user data, so a record must not move in
  // memory once it is made.
  Win32ShellWindow* target = &w;
  engine_->create_view(std::move(request), [this, target](Result<std::unique_ptr<PageView>> view) {
    if (!view || !*view) {
      // Two failures end here: an error from the engine, and a result that holds a null view. The
      // second has no message of its own, hence the general text.
      std::string error = view ? std::string() : view.error().message;
      if (error.empty()) error = "the page view cannot be created";
      if (options_.on_page_error) options_.on_page_error(std::string(target->row.label), error);
      return;
    }
    if (!target->window) return;  // closed meanwhile: the view goes too
    target->view = std::move(view).value();
    // Size changes that came before the view existed were not passed on, so the view is fitted
    // once now.
    target->view->fit_to_parent();
    // Events kept while there was no view to take them are handed over now, so the page does not
    // miss what happened while it was being made.
    for (const PageEvent& kept : target->events.loaded())
      target->view->deliver(kept.name, kept.payload_json);
  });
}

// Skips records whose window was destroyed or never made, so a label can be in the list and still
// give null.
Win32ShellWindow* Win32Shell::find(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.row.label && w.window) return &w;
  return nullptr;
}

HWND Win32Shell::window(std::string_view label) {
  Win32ShellWindow* w = find(label);
  return w ? w->window : nullptr;
}

void Win32Shell::show(std::string_view label) {
  if (HWND h = window(label)) ShowWindow(h, SW_SHOW);
}

void Win32Shell::hide(std::string_view label) {
  if (HWND h = window(label)) ShowWindow(h, SW_HIDE);
}

void Win32Shell::present(std::string_view label) {
  HWND h = window(label);
  if (!h) return;
  // SW_SHOW would leave a minimized window minimized, so that case needs SW_RESTORE. The focus set
  // below comes back as WM_SETFOCUS, where handle() passes it on to the page.
  ShowWindow(h, IsIconic(h) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(h);
  SetFocus(h);
}

void Win32Shell::restore(std::string_view label) {
  // A hidden window stays hidden: SW_RESTORE would show it.
  if (HWND h = window(label); h && IsIconic(h) && IsWindowVisible(h)) ShowWindow(h, SW_RESTORE);
}

void Win32Shell::focus(std::string_view label) {
  HWND h = window(label);
  if (!h || !IsWindowVisible(h)) return;
  SetForegroundWindow(h);
  SetFocus(h);
}

void Win32Shell::set_above(std::string_view label, bool above) {
  if (HWND h = window(label))
    SetWindowPos(h, above ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, keep_place);
}

int Win32Shell::scale(std::string_view label) {
  HWND h = window(label);
  return shell_scale_for_dpi(h ? window_dpi(h) : default_dpi);
}

std::optional<MonitorArea> Win32Shell::monitor_of(std::string_view label) {
  HWND h = window(label);
  if (!h) return std::nullopt;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // MONITOR_DEFAULTTONEAREST finds a monitor even for a window that lies off every screen. The
  // rectangle is the whole monitor in physical pixels, taskbar included, and the scale is the
  // window's own.
  if (!GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info)) return std::nullopt;
  const RECT& r = info.rcMonitor;
  return MonitorArea{r.left,
                     r.top,
                     r.right - r.left,
                     r.bottom - r.top,
                     shell_scale_for_dpi(window_dpi(h)),
                     (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

// Answers only after move() has marked the window as placed, so the position the system gave a new
// window is not taken for one the host chose.
std::optional<ScreenRect> Win32Shell::placed_frame(std::string_view label) {
  Win32ShellWindow* w = find(label);
  RECT r;
  if (!w || !w->window || !w->placed || !GetWindowRect(w->window, &r)) return std::nullopt;
  return screen_rect(r);
}

// The handles are gathered first and queried afterwards. The result keeps the enumeration order,
// which same_monitors() compares as well.
std::vector<MonitorArea> Win32Shell::monitors() {
  std::vector<HMONITOR> handles;
  EnumDisplayMonitors(nullptr, nullptr, &add_monitor, reinterpret_cast<LPARAM>(&handles));
  std::vector<MonitorArea> out;
  for (HMONITOR monitor : handles) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) continue;  // unplugged meanwhile
    UINT dpi_x = 0, dpi_y = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0)
      dpi_x = default_dpi;
    const RECT& r = info.rcMonitor;
    out.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top, shell_scale_for_dpi(dpi_x),
                   (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return out;
}

void Win32Shell::set_monitors_changed_handler(std::function<void()> handler) {
  monitors_changed_ = std::move(handler);
  // Takes a fresh baseline, so changes from before the handler was set are not reported to it as
  // new.
  known_monitors_ = monitors();
}

void Win32Shell::recheck_monitors(bool tell_anyway) {
  // A forced check joins one already queued: without the "or", a DPI change that left the monitor
  // list as it was would never reach the host. If two windows both get WM_DISPLAYCHANGE, the first
  // call posts and the second returns below, so the monitors are read once.
  monitor_check_tells_anyway_ = monitor_check_tells_anyway_ || tell_anyway;
  if (monitor_check_posted_) return;
  monitor_check_posted_ = true;
  // Queued: a broadcast reaches every window of ours, and the system may send several messages
  // for one change; all of them are in before this runs.
  post([this] {
    bool tell = monitor_check_tells_anyway_;
    // Cleared before the handler runs, so a change that arrives during it queues a new check
    // instead of being swallowed.
    monitor_check_posted_ = monitor_check_tells_anyway_ = false;
    std::vector<MonitorArea> now = monitors();
    if (!same_monitors(now, known_monitors_)) {
      known_monitors_ = std::move(now);
      tell = true;
    }
    if (tell && monitors_changed_) monitors_changed_();
  });
}

LogicalSize Win32Shell::inner_size(std::string_view label) {
  HWND h = window(label);
  RECT r{};
  if (!h || !GetClientRect(h, &r)) return {0, 0};
  int s = shell_scale_for_dpi(window_dpi(h));
  return {logical_from_physical(r.right - r.left, s), logical_from_physical(r.bottom - r.top, s)};
}

LogicalSize Win32Shell::screen_size(std::string_view label) {
  HWND h = window(label);
  int s = shell_scale_for_dpi(h ? window_dpi(h) : default_dpi);
  return {logical_from_physical(GetSystemMetrics(SM_CXVIRTUALSCREEN), s),
          logical_from_physical(GetSystemMetrics(SM_CYVIRTUALSCREEN), s)};
}

void Win32Shell::resize(std::string_view label, LogicalSize size) {
  HWND h = window(label);
  if (!h) return;
  unsigned dpi = window_dpi(h);
  int s = shell_scale_for_dpi(dpi);
  // The size asked for is the client area's, in logical units: 300x40 at scale 2 becomes 600x80
  // physical pixels, and the frame is added on top. The top left corner stays.
  SIZE outer = outer_size_for_client(h, size.width * s, size.height * s, dpi);
  SetWindowPos(h, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Shell::move(std::string_view label, LogicalPoint at) {
  Win32ShellWindow* w = find(label);
  HWND h = w ? w->window : nullptr;
  if (!h) return;
  // Lets placed_frame() answer from now on.
  w->placed = true;
  int s = shell_scale_for_dpi(window_dpi(h));
  SetWindowPos(h, nullptr, at.x * s, at.y * s, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the system move the window as if its caption had been pressed, which also works for a
// window without one. The resulting move loop sends WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, on which
// handle() relies to hold back news of a DPI change.
void Win32Shell::start_drag(std::string_view label) {
  HWND h = window(label);
  // The page's request arrives after its press: when the button is up already, a move loop
  // would wait for a release that never comes.
  if (!h || !primary_button_down()) return;
  POINT at;
  GetCursorPos(&at);
  ReleaseCapture();  // the page's view holds the capture of its press
  // Posted, not sent, so this call returns at once and the modal move loop starts later from the
  // message loop.
  PostMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
}

void Win32Shell::popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x,
                            int y, std::function<void(std::optional<std::string>)> done) {
  // Posted because the menu blocks until it closes, and the caller should not wait inside it. The
  // label is copied since the view's characters may be gone by then, and the window is looked up
  // when the work runs because it may have closed. Both paths call done once.
  post([this, label = std::string(label), entries, x, y, done = std::move(done)] {
    HWND h = window(label);
    if (!h) return done(std::nullopt);
    // The place is in the page's CSS pixels, relative to the window's client area.
    unsigned dpi = window_dpi(h);
    POINT at{physical_from_css(x, dpi), physical_from_css(y, dpi)};
    ClientToScreen(h, &at);
    done(track_popup_menu(h, entries, at.x, at.y));
  });
}

void Win32Shell::deliver(const std::string& event, const std::string& payload_json) {
  // accept() comes first so that it sees the event even while the window has no view yet;
  // request_view() delivers the kept ones later.
  for (auto& w : windows_)
    if (w.events.accept(event, payload_json) && w.view) w.view->deliver(event, payload_json);
}

Result<void> Win32Shell::open_uri(const std::string& uri) {
  if (open_url(uri)) return {};
  return Error{"no application could open this address"};
}

Result<void> Win32Shell::create_tray(const TrayHandlers& handlers) {
  if (tray_) return Error{"the tray icon exists already"};
  if (!options_.icon) return Error{"no application icon for the tray"};
  TrayIconOptions tray;
  tray.icon = options_.icon;
  tray.tooltip = texts_.tray.tooltip;
  tray.items = {{tray_quit_id, texts_.tray.quit}};
  tray.on_menu = handlers.menu_item;
  // left_click is copied into the callback because handlers is only a reference and the icon
  // outlives this call. Other buttons do nothing.
  tray.on_click = [left_click = handlers.left_click](TrayButton button, bool) {
    if (button == TrayButton::Left && left_click) left_click();
  };
  auto icon = std::make_unique<TrayIcon>();
  // The icon becomes the shell's only after it was created, so a failed attempt leaves tray_ empty
  // and can be repeated.
  if (Result<void> made = icon->create(std::move(tray)); !made) return made;
  tray_ = std::move(icon);
  return {};
}

void Win32Shell::set_texts(const ShellTexts& texts) {
  // Kept as well as applied: windows and a tray icon made later take their texts from here.
  texts_ = texts;
  for (auto& w : windows_)
    if (w.window) SetWindowTextW(w.window, wide_from_utf8(texts_.title_of(w.row.label)).c_str());
  if (tray_) tray_->relabel(texts_.tray.tooltip, {texts_.tray.quit});
}

HWND Win32Shell::tray_window() const {
  return tray_ ? tray_->window() : nullptr;
}

void Win32Shell::run() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, and "> 0" ends the loop on both. Posted
  // work runs from here too, through the queue window's wake message.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

NativeWindow Win32Shell::native_window(std::string_view label) {
  std::lock_guard lock(windows_mutex_);
  for (auto& w : windows_)
    if (label == w.row.label && w.native.load() != 0) return w.native.load();
  return 0;
}

std::optional<double> Win32Shell::scale_factor(std::string_view label) {
  std::lock_guard lock(windows_mutex_);
  for (auto& w : windows_)
    if (label == w.row.label && w.native.load() != 0) return dpi_scale(w.dpi.load());
  return std::nullopt;
}

// Answers from the value handle() last recorded and does not ask the window itself.
bool Win32Shell::is_visible(std::string_view label) {
  std::lock_guard lock(windows_mutex_);
  for (auto& w : windows_)
    if (label == w.row.label && w.native.load() != 0) return w.visible.load();
  return false;
}

long long __stdcall Win32Shell::procedure(HWND window, unsigned message, unsigned long long w,
                                          long long l) {
  if (message == WM_NCCREATE) {
    auto* target =
        static_cast<Win32ShellWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    // Set before CreateWindowExW returns, so the messages sent during creation already reach
    // handle(). Those that come before WM_NCCREATE find no record and get the default treatment.
    target->window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
  }
  auto* target = reinterpret_cast<Win32ShellWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (target && target->window == window) return target->shell->handle(*target, message, w, l);
  return DefWindowProcW(window, message, w, l);
}

long long Win32Shell::handle(Win32ShellWindow& w, unsigned message, unsigned long long wp,
                             long long lp) {
  HWND window = w.window;
  // Comes before the switch because these messages still need their usual handling below. A
  // WM_DPICHANGED that also forces a check there leads to one queued check, not two.
  if (may_change_monitors(message, wp)) recheck_monitors(false);
  switch (message) {
    case WM_CLOSE:
      // Never destroyed: a window gone for good could not be shown again in this run.
      if (w.row.on_close == OnClose::Hide) ShowWindow(window, SW_HIDE);
      return 0;
    // The view goes while its parent still exists. Clearing both handles hides the record from the
    // lookups, and clearing the user data sends the messages that follow to the default procedure.
    // The local copy of the handle is needed because w.window is null by then.
    case WM_DESTROY:
      w.view.reset();
      w.visible = false;
      w.native = 0;
      w.window = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wp, lp);
    case WM_WINDOWPOSCHANGED:
      w.visible = IsWindowVisible(window) != 0;
      w.dpi = window_dpi(window);
      break;  // the default sends WM_SIZE and WM_MOVE
    case WM_SIZE:
      if (w.view) w.view->fit_to_parent();
      return 0;
    case WM_MOVE:
      if (w.view) w.view->parent_moved();
      return 0;
    case WM_ENTERSIZEMOVE:
      w.in_move_loop = true;
      break;
    case WM_EXITSIZEMOVE:
      w.in_move_loop = false;
      // Makes up for the news held back during the drag, when the host's placing would have fought
      // the user's hand.
      if (w.tell_host_after_move) {
        w.tell_host_after_move = false;
        recheck_monitors(true);
      }
      break;
    case WM_DPICHANGED: {
      RECT now{};
      GetWindowRect(window, &now);
      // The plan needs the old DPI and the old rectangle, so both are read before either is
      // changed: an island of 300x68 at 96 DPI becomes 600x136 at 192.
      DpiChange change = plan_dpi_change({w.dpi, static_cast<std::uintptr_t>(wp),
                                          screen_rect(*reinterpret_cast<const RECT*>(lp)),
                                          screen_rect(now), placed_by_host(w.row), w.in_move_loop});
      w.dpi = change.dpi;
      const ScreenRect& to = change.outer;
      SetWindowPos(window, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (change.tell_host == TellHost::now) recheck_monitors(true);
      if (change.tell_host == TellHost::after_the_move) w.tell_host_after_move = true;
      return 0;
    }
    case WM_SETFOCUS:
      if (w.view) w.view->focus();
      return 0;
    case WM_ERASEBKGND:
      // A nonzero answer says the background is dealt with, so the class brush is not painted.
      if (w.row.transparent) return 1;  // nothing under the page's transparent parts
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wp, lp);
}

}  // namespace twl
