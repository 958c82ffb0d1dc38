/*
 * Feeds markup to the text extractor and compares the result, then tries large repetitive bodies
 * and cuts at byte limits. The large bodies have no expected text: the test asks only that the
 * output is valid UTF-8 and not empty. It sets no time limit itself.
 */
#include "core/markup_text.h"

#include <gtest/gtest.h>

#include "core/protocol.h"

namespace twl {
namespace {

TEST(MarkupText, LeavesOnlyText) {
  struct Case {
    std::string_view markup;
    std::string_view text;
  };
  // In "<a <b>x</b>" the first '<' meets another '<' before any '>', so it stays as text while
  // both real tags go, leaving "<a x". Invalid bytes are replaced one by one: the three-byte
  // surrogate gives three U+FFFD.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"<b>Bold</b> and <i>it</i> <u>u</u>", "Bold and it u"},
      {"see <a href=\"https://x.test/?a=1&amp;b=2\">the link</a>", "see the link"},
      {"<img src=\"file:///a.png\" alt=\"pic\"/>caption", "caption"},
      {"one<br>two<BR/>three<br />four", "one\ntwo\nthree\nfour"},
      {"a<!-- hidden <b> -->b", "ab"},
      {"&lt;b&gt; &amp; &quot;q&quot; &apos;", "<b> & \"q\" '"},
      {"&#20320;&#x597D; &#x1F600;", "你好 😀"},
      {"&#0; &#xD800; &#x110000; &#1114112;", "\uFFFD \uFFFD \uFFFD \uFFFD"},
      {"&nbsp; &; &#; &#x; & alone &amp", "&nbsp; &; &#; &#x; & alone &amp"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"unbalanced <b>bold", "unbalanced bold"},
      {"dangling <b", "dangling <b"},
      {"<a <b>x</b>", "<a x"},
      {"never closed <!-- comment", "never closed <!-- comment"},
      {"</b></i>stray closers", "stray closers"},
      {"bad \xff\xfe bytes \xc3", "bad \uFFFD\uFFFD bytes \uFFFD"},
      {"overlong \xc0\xaf surrogate \xed\xa0\x80",
       "overlong \uFFFD\uFFFD surrogate \uFFFD\uFFFD\uFFFD"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_text_from_markup(c.markup), c.text) << c.markup;
}

TEST(MarkupText, HostileBodiesOfAMebibyteGiveText) {
  constexpr std::size_t mib = 1 << 20;
  // Each would take quadratic time to a parser that searches to the end from every '<' or '&'.
  const std::string patterns[] = {"<a", "<!--", "&&&&", "<b>x", "\xff\x80", "&#x1F600;"};
  for (const auto& pattern : patterns) {
    std::string body;
    while (body.size() < mib) body += pattern;
    std::string text = plain_text_from_markup(body);
    // Valid text passes through `valid_utf8_text` unchanged, so equality shows the output was
    // already valid.
    EXPECT_EQ(valid_utf8_text(text), text) << pattern;
    EXPECT_FALSE(text.empty()) << pattern;
  }
}

TEST(MarkupText, BoundsAtACharacterBoundary) {
  EXPECT_EQ(bounded_text("short", 10), "short");
  EXPECT_EQ(bounded_text("abcdef", 3), "abc");
  // Byte 3 is the last byte of 你, so the cut steps back to 1. With a limit of 4 it falls on the
  // first byte of 好 and stays.
  EXPECT_EQ(bounded_text("a你好", 3), "a");  // 你 is three bytes: not cut in two
  EXPECT_EQ(bounded_text("a你好", 4), "a你");
  EXPECT_EQ(bounded_text("😀x", 2), "");
}

}  // namespace
}  // namespace twl
