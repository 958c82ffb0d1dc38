#pragma once
// How the page bundle answers a request path on the pages' own origin.
#include <optional>
#include <string>
#include <string_view>

namespace twl {

// The file of the bundle a request path names: "index.html" for the two window pages ("/" and
// "/widget"), the file path for anything else; nothing for a path that leaves the bundle or
// names no file (empty segment, "." or "..", a backslash or NUL). Query and fragment are not
// part of `path`.
std::optional<std::string> bundle_file_for(std::string_view path);

// Content type by file extension; "application/octet-stream" when unknown.
std::string_view content_type_for(std::string_view file);

}  // namespace twl
