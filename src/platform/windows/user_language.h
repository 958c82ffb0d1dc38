#pragma once
// The user's language on Windows and where the user's language choice and the host's copy of
// the pages' settings store are kept.
#include <filesystem>

#include "core/language.h"

namespace twl {

// The user's display language (GetUserDefaultUILanguage), by the core's rule.
Language windows_user_language();

// %APPDATA%\<identifier>\language; empty when the roaming application data folder is unknown.
std::filesystem::path windows_language_choice_file();

// %LOCALAPPDATA%\<identifier>\kept-store.json, beside the web engine's user data (the same
// folder); empty when the local application data folder is unknown.
std::filesystem::path windows_kept_store_file();

}  // namespace twl
