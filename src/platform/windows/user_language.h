#pragma once
// The user's language on Windows and where the user's language choice is kept.
#include <filesystem>

#include "core/language.h"

namespace twl {

// The user's display language (GetUserDefaultUILanguage), by the core's rule.
Language windows_user_language();

// %APPDATA%\<identifier>\language; empty when the roaming application data folder is unknown.
std::filesystem::path windows_language_choice_file();

}  // namespace twl
