/*
 * Reads, moves and raises desktop windows through user32, and sets the island's native look.
 * Win32WindowControl keeps no state: a call turns the NativeWindow number back into an HWND and
 * asks the system afresh. What foreground_window reports lets a caller decide whether
 * raise_topmost should follow. apply_island_window_style stands apart and works on one window's
 * style bits and DWM attributes.
 */
#include "platform/windows/win32_window_control.h"

#include <windows.h>
//
#include <dwmapi.h>

#include "platform/windows/wide_text.h"

namespace twl {
namespace {

HWND handle(NativeWindow window) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

ScreenRect screen_rect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// Values named by the DWM documentation; older SDK headers lack them.
constexpr DWORD border_color_attribute = 34;                  // DWMWA_BORDER_COLOR
constexpr DWORD corner_preference_attribute = 33;             // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr DWORD color_none = 0xFFFFFFFE;                      // DWMWA_COLOR_NONE
constexpr DWORD corner_do_not_round = 1;                      // DWMWCP_DONOTROUND
constexpr UINT keep_z_order = SWP_NOZORDER | SWP_NOACTIVATE;  // 0x14
constexpr UINT keep_place = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;  // 0x13
static_assert(keep_z_order == 0x14 && keep_place == 0x13);

class Win32WindowControl final : public WindowControl {
 public:
  std::optional<WindowFrame> read_frame(NativeWindow window) override {
    RECT r;
    if (window == 0 || !GetWindowRect(handle(window), &r)) return std::nullopt;
    return WindowFrame{screen_rect(r), {}};
  }

  // `outer` is a position and a size, while read_frame returns edges: 10,10 with 150 x 34 reads
  // back as 10,10,160,44.
  void move_resize(NativeWindow window, const FrameInsets&, const FrameRect& outer) override {
    SetWindowPos(handle(window), nullptr, outer.x, outer.y, outer.width, outer.height,
                 keep_z_order);
  }

  std::optional<ForegroundWindow> foreground_window() override {
    HWND front = GetForegroundWindow();
    if (!front) return std::nullopt;
    ForegroundWindow out;
    out.kind =
        foreground_kind_from_class_name(window_class_name(reinterpret_cast<std::uintptr_t>(front)));
    // A menu in front decides alone; its rectangle is not needed.
    if (out.kind == ForegroundKind::PopupMenu) return out;
    RECT r{};
    GetWindowRect(front, &r);
    out.rect = screen_rect(r);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first; on failure `monitor` keeps its
    // default.
    info.cbSize = sizeof info;
    static_assert(sizeof(MONITORINFO) == 40);
    if (GetMonitorInfoW(MonitorFromWindow(front, MONITOR_DEFAULTTONEAREST), &info)) {
      out.monitor = screen_rect(info.rcMonitor);
    }
    return out;
  }

  void raise_topmost(NativeWindow window) override {
    // The zeros are not used: keep_place tells the system to leave position and size alone, and
    // not to activate the window.
    SetWindowPos(handle(window), HWND_TOPMOST, 0, 0, 0, 0, keep_place);
  }
};

}  // namespace

std::string window_class_name(NativeWindow window) {
  wchar_t name[256];
  int length = GetClassNameW(handle(window), name, 256);
  // The length leaves out the terminator, and 0 means the call failed.
  if (length <= 0) return {};
  return utf8_from_wide({name, static_cast<std::size_t>(length)});
}

void apply_island_window_style(NativeWindow window) {
  HWND hwnd = handle(window);
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and both are cleared.
  SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
  DWORD border = color_none;
  DwmSetWindowAttribute(hwnd, border_color_attribute, &border, sizeof border);
  DWORD corners = corner_do_not_round;
  DwmSetWindowAttribute(hwnd, corner_preference_attribute, &corners, sizeof corners);
}

std::shared_ptr<WindowControl> make_win32_window_control() {
  return std::make_shared<Win32WindowControl>();
}

}  // namespace twl
