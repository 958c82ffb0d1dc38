#pragma once
// The texts a desktop shell shows itself, in one language: the windows' titles and the tray's.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/language.h"

namespace twl {

struct TrayTexts {
  std::string tooltip;
  std::string quit;  // the menu's one item
};

struct ShellTexts {
  TrayTexts tray;
  std::vector<std::pair<std::string, std::string>> titles;  // window label, title

  // "" for a label that names no window.
  const std::string& title_of(std::string_view label) const;
};

// Every window of the window table and the tray in `language`.
ShellTexts shell_texts(Language language);

}  // namespace twl
