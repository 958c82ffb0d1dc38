#pragma once
// The pages' own origin and what it answers: the embedded bundle, or for development the folder
// of the developer switch TWL_UI_DIR, with the same routes and the same rule that no request
// leaves the bundle.
#include <optional>
#include <string>
#include <string_view>

namespace twl::wv2 {

inline constexpr std::string_view app_origin = "https://app.tidewell.island";

// True for an address on the app origin (and not merely one that starts with its name).
bool is_app_uri(std::string_view uri);

// The path of an address on the app origin, without query or fragment; nothing for others.
std::optional<std::string_view> app_path_of(std::string_view uri);

struct BundleAnswer {
  int status = 404;
  std::string_view reason = "Not Found";
  std::string_view content_type = "text/plain; charset=utf-8";
  std::string body = "Not Found";
};

// The answer to a request for `uri`; `ui_dir` empty means the embedded bundle.
BundleAnswer answer_page_request(std::string_view uri, const std::string& ui_dir);

}  // namespace twl::wv2
