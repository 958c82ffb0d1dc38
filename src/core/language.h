#pragma once
// The program's two languages, the user's choice between them and the system's own language.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/lookup_variable.h"

namespace twl {

enum class Language { Chinese, English };
// What the user chose; System follows the system's language.
enum class LanguageChoice { System, Chinese, English };

// "zh-CN" or "en".
std::string_view language_code(Language language);
// "system", "zh-CN" or "en".
std::string_view language_choice_code(LanguageChoice choice);
// Exactly one of the choice codes; nothing for any other text.
std::optional<LanguageChoice> parse_language_choice(std::string_view code);
// A stored choice: its code with whitespace around it; nothing for anything else (which the
// store reads as System).
std::optional<LanguageChoice> parse_stored_language_choice(std::string_view text);

// A locale name or language tag (zh, zh_CN.UTF-8, zh-Hans, en_US, C, ...): Chinese when it starts
// with "zh", English for anything else, empty included.
Language language_of_locale(std::string_view locale);
// The first non-empty of LC_ALL, LC_MESSAGES and LANG, as `language_of_locale` reads it.
Language language_from_locale_variables(const LookupVariable& lookup);
// A Windows language id (LANGID): Chinese when its primary language is 0x04.
Language language_from_windows_language_id(std::uint16_t language_id);

Language resolve_language(LanguageChoice choice, Language system);

}  // namespace twl
