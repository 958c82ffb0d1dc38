#pragma once
// XDG desktop entries: the start-at-logon entry and the quoting of its Exec line.
#include <string>
#include <string_view>

namespace twl {

// One Exec argument, quoted so that the desktop entry reader gives back exactly `arg`: plain
// when it holds no reserved character, else in double quotes with `"`, `` ` ``, `$` and `\`
// escaped; then every `\` doubled and `%` doubled, as the entry's string rules ask.
std::string desktop_exec_arg(std::string_view arg);

// The whole autostart entry that runs `executable` with the one argument "--autostart".
std::string autostart_desktop_entry(std::string_view executable, std::string_view name);

}  // namespace twl
