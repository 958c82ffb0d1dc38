/*
 * Checks how the system's language is detected, how choice codes are read, and how the two
 * combine. Locale variables come from a map through a lookup function, so the tests do not depend
 * on the environment they run in. Codes go through both the strict and the stored parser, to pin
 * down where the two differ.
 */
#include "core/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace twl {
namespace {

TEST(Language, TheFirstNonEmptyLocaleVariableDecides) {
  struct Case {
    std::map<std::string, std::string> variables;
    Language expected;
  };
  // Matching is case-sensitive and looks at the start of the name, so "ZH_CN" and "en_zh" are
  // English. In the first row with three variables LC_ALL decides against two Chinese ones. An
  // empty LC_ALL hands over to LC_MESSAGES, and that one, if empty too, to LANG.
  const Case cases[] = {
      {{}, Language::English},
      {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
      {{{"LANG", "zh_TW"}}, Language::Chinese},
      {{{"LANG", "zh"}}, Language::Chinese},
      {{{"LANG", "zh-Hans"}}, Language::Chinese},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LANG", "C"}}, Language::English},
      {{{"LANG", "POSIX"}}, Language::English},
      {{{"LANG", "C.UTF-8"}}, Language::English},
      // Only the start counts: a Chinese script in another language's tag is not Chinese.
      {{{"LANG", "en_zh"}}, Language::English},
      {{{"LANG", "ZH_CN"}}, Language::English},
      // LC_ALL before LC_MESSAGES before LANG; an empty one is passed over.
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
       Language::English},
      {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
      {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "C"}}, Language::Chinese},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_GB"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
      {{{"LC_ALL", ""}, {"LANG", ""}}, Language::English},
      // Other categories say nothing about messages.
      {{{"LC_CTYPE", "zh_CN.UTF-8"}, {"LANG", "C"}}, Language::English},
  };
  for (const Case& c : cases) {
    // Like an environment lookup, this gives null for an unset variable and "" for an empty one.
    // The pointer refers to text inside the case's map, which outlives the call.
    auto lookup = [&c](const char* name) -> const char* {
      auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    // Joins the variables into the failure message, since these cases have no names.
    std::string shown;
    for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
    EXPECT_EQ(language_from_locale_variables(lookup), c.expected) << shown;
  }
}

TEST(Language, WindowsLanguageIdsAreChineseByTheirPrimaryLanguage) {
  // The Chinese rows differ in their high bits but share the low ten: 0x0c04 and 0x7804 both mask
  // to 0x004. 0x0411 masks to 0x011 and 0x0409 to 0x009, so neither matches.
  const std::pair<std::uint16_t, Language> cases[] = {
      {0x0804, Language::Chinese},  // Chinese (Simplified, PRC)
      {0x0404, Language::Chinese},  // Chinese (Traditional, Taiwan)
      {0x0c04, Language::Chinese},  // Chinese (Hong Kong SAR)
      {0x7804, Language::Chinese},  // Chinese, neutral
      {0x0409, Language::English},  // English (United States)
      {0x0407, Language::English},  // German
      {0x0411, Language::English},  // Japanese
      {0x0000, Language::English},
  };
  for (auto [id, expected] : cases)
    EXPECT_EQ(language_from_windows_language_id(id), expected) << std::hex << id;
}

// A command's argument must be a code exactly; a stored file may have a line break around it.
TEST(Language, ChoiceCodesAsArgumentsAndAsStored) {
  struct Case {
    std::string_view text;
    std::optional<LanguageChoice> argument, stored;
  };
  const auto system = LanguageChoice::System, chinese = LanguageChoice::Chinese,
             english = LanguageChoice::English;
  // Blanks are trimmed at the ends alone, so "en en" fails both ways. The last text is given its
  // length, 3, because a plain C string would end at the NUL; a NUL is not among the trimmed
  // characters, so the text stays unequal to "en".
  const Case cases[] = {
      {"system", system, system},
      {"zh-CN", chinese, chinese},
      {"en", english, english},
      {"en\n", std::nullopt, english},
      {" \tzh-CN\r\n", std::nullopt, chinese},
      {"", std::nullopt, std::nullopt},
      {"\n", std::nullopt, std::nullopt},
      {"zh", std::nullopt, std::nullopt},
      {"zh_CN", std::nullopt, std::nullopt},
      {"EN", std::nullopt, std::nullopt},
      {"System", std::nullopt, std::nullopt},
      {"en en", std::nullopt, std::nullopt},
      {std::string_view("en\0", 3), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_language_choice(c.text), c.argument) << c.text;
    EXPECT_EQ(parse_stored_language_choice(c.text), c.stored) << c.text;
  }
  // Codes written by the program must read back as the same choice.
  for (auto choice : {system, chinese, english})
    EXPECT_EQ(parse_language_choice(language_choice_code(choice)), choice);
  EXPECT_EQ(language_code(Language::Chinese), "zh-CN");
  EXPECT_EQ(language_code(Language::English), "en");
}

TEST(Language, ASystemChoiceFollowsTheSystemAndAnyOtherWins) {
  // Trying both system languages shows that an explicit choice wins even where it differs from the
  // system's, not merely where the two agree.
  for (auto system : {Language::Chinese, Language::English}) {
    EXPECT_EQ(resolve_language(LanguageChoice::System, system), system);
    EXPECT_EQ(resolve_language(LanguageChoice::Chinese, system), Language::Chinese);
    EXPECT_EQ(resolve_language(LanguageChoice::English, system), Language::English);
  }
}

}  // namespace
}  // namespace twl
