#pragma once
// Every text the host itself shows (tray, window titles, island messages, message boxes), in
// both languages. Texts with a part that varies name it as "{name}"; `fill_host_text` puts it in.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/language.h"

namespace twl {

enum class HostText : std::size_t {
  tray_tooltip,
  tray_quit,
  main_panel_title,
  island_title,
  volume_message,  // {percent}
  on_battery,
  notification_app_fallback,  // the app name of a notification whose sender is unknown
  engine_runtime_missing,     // {product}, {page}
  engine_runtime_failed,      // {product}, {page}, {reason}
  count
};

std::string_view host_text(HostText key, Language language);

using TextField = std::pair<std::string_view, std::string_view>;
// The text with each "{name}" of `fields` replaced by its value, in one pass: a value is never
// searched for names itself. A name not in `fields` stays as it is.
std::string fill_host_text(HostText key, Language language,
                           std::initializer_list<TextField> fields);

}  // namespace twl
