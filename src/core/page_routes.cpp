/*
 * Turns a request path into a bundle file name and a file name into a content type. Paths are
 * checked segment by segment on their text alone; no file is opened, so a returned name may not
 * exist.
 */
#include "core/page_routes.h"

#include <array>
#include <utility>

namespace twl {

std::optional<std::string> bundle_file_for(std::string_view path) {
  // The empty path must be caught here, since `front` below needs a character.
  if (path == "/" || path == "" || path == "/widget" || path == "/widget/") return "index.html";
  if (path.front() != '/') return std::nullopt;
  std::string_view rest = path.substr(1);
  std::string file;
  while (true) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    // An empty segment also rejects a trailing slash, as in "/assets/". The explicit length 2
    // keeps the NUL in the search set.
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
      return std::nullopt;
    if (!file.empty()) file += '/';
    file += segment;
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return file;
}

std::string_view content_type_for(std::string_view file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
  }};
  // The name must be longer than the extension, so a bare ".js" has no known type. Case counts.
  for (const auto& [ext, type] : types)
    if (file.size() > ext.size() && file.ends_with(ext)) return type;
  return "application/octet-stream";
}

}  // namespace twl
