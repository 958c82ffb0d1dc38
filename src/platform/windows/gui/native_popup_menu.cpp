#include "platform/windows/gui/native_popup_menu.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace twl {

std::optional<std::string> track_popup_menu(HWND owner, const std::vector<MenuEntry>& entries,
                                            int x, int y) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return std::nullopt;
  // Command 0 means "no choice": the entries count from 1.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::wstring text = wide_from_utf8(entries[i].text);
    UINT flags = MF_STRING | (entries[i].enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(menu, flags, i + 1, text.c_str());
  }
  // The menu closes on a click elsewhere only when its owner is in front.
  SetForegroundWindow(owner);
  UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0,
      owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen == 0 || chosen > entries.size()) return std::nullopt;
  return entries[chosen - 1].id;
}

}  // namespace twl
