/*
 * Gathers the shell's own texts in one language, pairing each row of the window table with its
 * title for later lookup by label.
 */
#include "core/shell_texts.h"

#include "core/host_texts.h"
#include "core/window_table.h"

namespace twl {

const std::string& ShellTexts::title_of(std::string_view label) const {
  // Static, so the reference returned for an unknown label stays valid after the call.
  static const std::string none;
  for (const auto& [window, title] : titles)
    if (window == label) return title;
  return none;
}

ShellTexts shell_texts(Language language) {
  ShellTexts texts;
  texts.tray.tooltip = host_text(HostText::tray_tooltip, language);
  texts.tray.quit = host_text(HostText::tray_quit, language);
  for (const WindowRow& row : window_table())
    texts.titles.emplace_back(row.label, host_text(row.title, language));
  return texts;
}

}  // namespace twl
