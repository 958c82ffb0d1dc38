#pragma once
// Serves the page bundle embedded in the executable (or, for development, the folder named by
// TWL_UI_DIR) on the pages' own origin twl://localhost/.
#include <webkit2/webkit2.h>

namespace twl {

inline constexpr const char* page_scheme = "twl";
inline constexpr const char* page_origin = "twl://localhost";

// Registers the scheme as secure and CORS-enabled on `context`.
void register_page_scheme(WebKitWebContext* context);

// True for an address on the pages' own origin.
bool is_page_uri(const char* uri);

}  // namespace twl
