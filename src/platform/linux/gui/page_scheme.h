#pragma once
// Serves the page bundle embedded in the executable (or, for development, the folder named by
// the developer switch TWL_UI_DIR) on the pages' own origin twl://localhost/.
#include <webkit2/webkit2.h>

#include <string>

namespace twl {

inline constexpr const char* page_scheme = "twl";
inline constexpr const char* page_origin = "twl://localhost";

// Registers the scheme as secure and CORS-enabled on `context`; `ui_dir`, when not empty, is
// the folder served instead of the embedded bundle.
void register_page_scheme(WebKitWebContext* context, const std::string& ui_dir);

// True for an address on the pages' own origin.
bool is_page_uri(const char* uri);

}  // namespace twl
