#include "core/desktop_entry.h"

#include "core/launch_args.h"

namespace twl {
namespace {

constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";

// A value of type string escapes backslashes again, after the Exec quoting.
std::string escape_string_value(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;  // a raw line break would end the entry's line
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string desktop_exec_arg(std::string_view arg) {
  std::string quoted;
  if (arg.find_first_of(reserved) == std::string_view::npos && !arg.empty()) {
    quoted = arg;
  } else {
    quoted = "\"";
    for (char c : arg) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  std::string out;
  for (char c : escape_string_value(quoted)) {
    out += c;
    if (c == '%') out += '%';  // a lone % would start a field code
  }
  return out;
}

std::string autostart_desktop_entry(std::string_view executable, std::string_view name) {
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  entry += "Name=" + std::string(name) + "\n";
  entry += "Exec=" + desktop_exec_arg(executable) + " " + autostart_arg + "\n";
  entry += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
  return entry;
}

}  // namespace twl
