#pragma once
// A page's popup menu as a native menu: modal, answers the chosen entry's id, or nothing when
// it closed without a choice (a click elsewhere, Escape, or another menu already open).
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_shell.h"

typedef struct HWND__* HWND;

namespace twl {

// Runs the menu's own message loop at (x, y), physical screen pixels, owned by `owner`.
std::optional<std::string> track_popup_menu(HWND owner, const std::vector<MenuEntry>& entries,
                                            int x, int y);

}  // namespace twl
