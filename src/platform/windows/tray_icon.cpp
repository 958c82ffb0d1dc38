/*
 * Shows one notification-area icon with a popup menu and reports clicks and menu choices through
 * the callbacks in `options_`. A hidden window receives the shell's mouse messages, the menu's
 * commands and the broadcast after a taskbar restart, which adds the icon again. `procedure` finds
 * the object through the window's user data and passes the message on to `handle`. The thread that
 * calls `create` owns the window, so it must run a message loop.
 */
#include "platform/windows/tray_icon.h"

#include <windows.h>
//
#include <shellapi.h>

#include <cwchar>

#include "platform/windows/wide_text.h"

namespace twl {
namespace {

constexpr const wchar_t* tray_window_class = L"TidewellTrayWindow";
constexpr UINT icon_id = 1;

static_assert(TrayIcon::callback_message == WM_APP + 0x54);
// `procedure` is cast to WNDPROC, so its plain integer types must have the sizes of the Windows
// ones; a 32-bit build stops here.
static_assert(sizeof(long long) == sizeof(LRESULT) && sizeof(unsigned long long) == sizeof(WPARAM));

// The window and the id together name the icon to the shell, so adding, changing and deleting all
// start from this.
NOTIFYICONDATAW icon_data(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = icon_id;
  return data;
}

void fill_tip(NOTIFYICONDATAW& data, const std::string& tooltip) {
  std::wstring tip = wide_from_utf8(tooltip);
  // One element is left out because wcsncpy writes no NUL when it cuts; the zeroed last element
  // then ends the text.
  wcsncpy(data.szTip, tip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
}

}  // namespace

// The icon goes first, while the window that identifies it still exists.
TrayIcon::~TrayIcon() {
  remove();
  if (window_) DestroyWindow(window_);
  if (menu_) DestroyMenu(static_cast<HMENU>(menu_));
}

Result<void> TrayIcon::create(TrayIconOptions options) {
  if (window_) return Error{"the tray icon exists already"};
  if (!options.icon) return Error{"no application icon"};
  options_ = std::move(options);
  HMENU menu = CreatePopupMenu();
  if (!menu) return Error{"could not create the tray menu"};
  // Stored at once, so that the destructor frees the menu if a later step fails.
  menu_ = menu;
  for (std::size_t i = 0; i < options_.items.size(); ++i) {
    std::wstring text = wide_from_utf8(options_.items[i].text);
    // The command is the item's index plus `first_item_command`, which `handle` subtracts again:
    // the third item has `first_item_command` + 2.
    if (!AppendMenuW(menu, MF_STRING | MF_ENABLED, first_item_command + i, text.c_str()))
      return Error{"could not create the menu item " + options_.items[i].id};
  }
  WNDCLASSW c{};
  c.lpfnWndProc = reinterpret_cast<WNDPROC>(&TrayIcon::procedure);
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = tray_window_class;
  RegisterClassW(&c);  // already registered by an earlier icon: fine
  // A hidden top-level window, not a message-only one: only those hear "TaskbarCreated".
  window_ = CreateWindowExW(0, tray_window_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (!window_) return Error{"could not create the tray window"};
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  if (!add()) return Error{"Shell_NotifyIconW could not add the tray icon"};
  return {};
}

// Also runs after a taskbar restart. It takes the tooltip from `options_`, so a text set by
// `relabel` survives that.
bool TrayIcon::add() {
  NOTIFYICONDATAW data = icon_data(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callback_message;
  data.hIcon = options_.icon;
  fill_tip(data, options_.tooltip);
  added_ = Shell_NotifyIconW(NIM_ADD, &data);
  return added_;
}

// Texts beyond the last item are ignored and items without a new text keep theirs: 3 texts for 2
// items change 2.
bool TrayIcon::relabel(const std::string& tooltip, const std::vector<std::string>& item_texts) {
  bool ok = true;
  options_.tooltip = tooltip;
  for (std::size_t i = 0; i < item_texts.size() && i < options_.items.size(); ++i) {
    options_.items[i].text = item_texts[i];
    std::wstring text = wide_from_utf8(item_texts[i]);
    // `ok` comes last in the condition, so that an earlier failure does not skip this item's
    // update.
    ok = ModifyMenuW(static_cast<HMENU>(menu_), first_item_command + i,
                     MF_BYCOMMAND | MF_STRING | MF_ENABLED, first_item_command + i, text.c_str()) &&
         ok;
  }
  if (added_) {
    NOTIFYICONDATAW data = icon_data(window_);
    data.uFlags = NIF_TIP;
    fill_tip(data, options_.tooltip);
    ok = Shell_NotifyIconW(NIM_MODIFY, &data) && ok;
  }
  return ok;
}

// Reads the menu itself and not `options_`, up to 255 characters; a missing menu or item gives an
// empty string.
std::string TrayIcon::item_text(std::size_t index) const {
  wchar_t text[256] = {};
  if (!menu_ || GetMenuStringW(static_cast<HMENU>(menu_), first_item_command + index, text, 256,
                               MF_BYCOMMAND) <= 0)
    return {};
  return utf8_from_wide(text);
}

bool TrayIcon::remove() {
  if (!added_) return true;
  NOTIFYICONDATAW data = icon_data(window_);
  // A failed delete leaves `added_` set, so a later call tries again.
  added_ = !Shell_NotifyIconW(NIM_DELETE, &data);
  return !added_;
}

void TrayIcon::show_menu() {
  POINT at;
  GetCursorPos(&at);
  // The menu closes on a click elsewhere only when its owner is in front.
  SetForegroundWindow(window_);
  // Returns only once the menu has closed; a choice arrives separately, as a WM_COMMAND to
  // `window_`.
  TrackPopupMenuEx(static_cast<HMENU>(menu_), TPM_RIGHTBUTTON, at.x, at.y, window_, nullptr);
  // The empty message completes the switch to this window's task; without it the next menu may
  // vanish as soon as it opens.
  PostMessageW(window_, WM_NULL, 0, 0);
}

long long __stdcall TrayIcon::procedure(HWND window, unsigned message, unsigned long long w,
                                        long long l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TrayIcon*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // While CreateWindowExW is still running `window_` is not set, so the messages of creation get
  // the default treatment instead of reaching `handle`, which relies on it.
  if (self && self->window_ == window) return self->handle(message, w, l);
  return DefWindowProcW(window, message, w, l);
}

long long TrayIcon::handle(unsigned message, unsigned long long w, long long l) {
  if (message == callback_message) {
    auto click = [this](TrayButton button, bool down) {
      if (options_.on_click) options_.on_click(button, down);
    };
    switch (LOWORD(l)) {
      case WM_LBUTTONDOWN:
        click(TrayButton::Left, true);
        break;
      case WM_LBUTTONUP:
        // The callback comes before the menu, which would hold it back until it closed.
        click(TrayButton::Left, false);
        show_menu();
        break;
      case WM_RBUTTONDOWN:
        click(TrayButton::Right, true);
        break;
      case WM_RBUTTONUP:
        click(TrayButton::Right, false);
        show_menu();
        break;
      case WM_MBUTTONDOWN:
        click(TrayButton::Middle, true);
        break;
      case WM_MBUTTONUP:
        click(TrayButton::Middle, false);
        break;
      default:
        break;
    }
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(w) == 0) {
    // A command below `first_item_command` would wrap to a huge index; the tests below refuse it.
    std::size_t index = LOWORD(w) - first_item_command;
    if (LOWORD(w) >= first_item_command && index < options_.items.size() && options_.on_menu) {
      options_.on_menu(options_.items[index].id);
    }
    return 0;
  }
  // 0 means that the registration failed. It must be excluded because WM_NULL, which `show_menu`
  // posts, is message 0 and would add the icon again.
  if (taskbar_created_ != 0 && message == taskbar_created_) {
    add();
    return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace twl
