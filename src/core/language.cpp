/*
 * Turns language codes, locale names and Windows language ids into the program's two languages. A
 * stored or typed code becomes a choice, the environment or the language id gives the system's
 * language, and resolve_language joins the two. Unrecognised system values fall back to English,
 * while an unrecognised choice yields nothing, so the caller can tell it from a valid one.
 */
#include "core/language.h"

namespace twl {

std::string_view language_code(Language language) {
  return language == Language::Chinese ? "zh-CN" : "en";
}

std::string_view language_choice_code(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::Chinese:
      return "zh-CN";
    case LanguageChoice::English:
      return "en";
    case LanguageChoice::System:
      break;
  }
  return "system";
}

std::optional<LanguageChoice> parse_language_choice(std::string_view code) {
  // Compares against the codes that language_choice_code writes, so reading and writing cannot
  // drift apart.
  for (auto choice : {LanguageChoice::System, LanguageChoice::Chinese, LanguageChoice::English})
    if (code == language_choice_code(choice)) return choice;
  return std::nullopt;
}

std::optional<LanguageChoice> parse_stored_language_choice(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  // A character that is not blank exists at this point, so the second search succeeds.
  return parse_language_choice(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

Language language_of_locale(std::string_view locale) {
  return locale.starts_with("zh") ? Language::Chinese : Language::English;
}

Language language_from_locale_variables(const LookupVariable& lookup) {
  // The pointer is tested before its text, so unset and empty variables are both passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = lookup(name); value && *value) return language_of_locale(value);
  return Language::English;
}

Language language_from_windows_language_id(std::uint16_t language_id) {
  // The low ten bits hold the primary language: 0x0804 & 0x3ff is 0x004, whatever the region above
  // them.
  constexpr std::uint16_t primary_mask = 0x3ff, primary_chinese = 0x04;
  return (language_id & primary_mask) == primary_chinese ? Language::Chinese : Language::English;
}

Language resolve_language(LanguageChoice choice, Language system) {
  switch (choice) {
    case LanguageChoice::Chinese:
      return Language::Chinese;
    case LanguageChoice::English:
      return Language::English;
    case LanguageChoice::System:
      break;
  }
  return system;
}

}  // namespace twl
