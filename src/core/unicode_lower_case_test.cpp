#include "core/unicode_lower_case.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <locale.h>
#include <wctype.h>
#endif

namespace twl {
namespace {

TEST(UnicodeLowerCase, SimpleMappingsOfEveryKindOfRun) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'A', U'a'},
      {U'Z', U'z'},
      {U'a', U'a'},
      {U'@', U'@'},
      {U'[', U'['},
      {U'É', U'é'},
      {U'Þ', U'þ'},
      {U'×', U'×'},
      {U'Ā', U'ā'},
      {U'ā', U'ā'},
      {U'Ů', U'ů'},  // alternating pairs
      {U'İ', U'i'},
      {U'Ÿ', U'ÿ'},
      {U'Σ', U'σ'},
      {U'ς', U'ς'},
      {U'Ω', U'ω'},
      {U'\u2126', U'ω'},  // ohm sign
      {U'\u212A', U'k'},  // kelvin sign
      {U'Ⱥ', U'ⱥ'},
      {U'Ж', U'ж'},
      {U'Ѐ', U'ѐ'},
      {U'Ａ', U'ａ'},
      {U'网', U'网'},
      {U'\U00010400', U'\U00010428'},
      {U'\U0001E900', U'\U0001E922'},
      {0x10FFFF, 0x10FFFF},
      {0, 0},
  };
  for (auto [upper, lower] : cases)
    EXPECT_EQ(lower_case(upper), lower) << std::hex << static_cast<std::uint32_t>(upper);
}

TEST(UnicodeLowerCase, Utf8TextKeepsWhatIsNotALetterOrNotUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"ÄÖÜ ΣΑΣ АБВ", "äöü σασ абв"},
      {"网易云音乐 QQ", "网易云音乐 qq"},
      {"İSTANBUL \u212A", "istanbul k"},  // the lower case may be shorter in UTF-8
      {"\u023A", "\u2C65"},               // or longer
      {"\U00010400X", "\U00010428x"},
      {"A\xff"
       "B\xc3",
       "a\xff"
       "b\xc3"},
      {"\xed\xa0\x80Q", "\xed\xa0\x80q"},  // an encoded surrogate is not a code point
      {"\xc1\x81", "\xc1\x81"},            // nor is an overlong form
      {"", ""},
  };
  for (const auto& [text, lowered] : cases) EXPECT_EQ(lower_case_utf8(text), lowered) << text;
}

#ifdef __linux__
// The table agrees with the C library's UTF-8 locale on every code point, so matching on Windows
// is what it was on Linux.
TEST(UnicodeLowerCase, AgreesWithTheCLibraryEverywhere) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) GTEST_SKIP() << "no C.UTF-8 locale";
  int differences = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    auto expected = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8));
    if (lower_case(c) != expected && ++differences <= 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(c) << ": C library U+"
                    << static_cast<std::uint32_t>(expected) << ", ours U+"
                    << static_cast<std::uint32_t>(lower_case(c));
  }
  EXPECT_EQ(differences, 0);
  freelocale(utf8);
}
#endif

}  // namespace
}  // namespace twl
