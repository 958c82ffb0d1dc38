#include "core/markup_text.h"

#include <optional>

#include "core/utf8.h"

namespace twl {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the valid sequence starting at `i`, or 0.
std::size_t valid_sequence_length(std::string_view s, std::size_t i) {
  std::size_t length = 0;
  return decode_utf8(s, i, length) ? length : 0;
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A numeric reference's code point, or U+FFFD for one no text may hold.
char32_t reference_code_point(std::string_view digits, int base) {
  char32_t value = 0;
  for (char d : digits) {
    int v = d >= '0' && d <= '9'   ? d - '0'
            : d >= 'a' && d <= 'f' ? d - 'a' + 10
            : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                   : 99;
    if (v >= base) return replacement;
    value = value * base + static_cast<char32_t>(v);
    if (value > 0x10FFFF) return replacement;
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return replacement;
  return value;
}

// Decodes the entity at `at` ('&'); gives the text and how many bytes it took, or nothing.
std::optional<std::size_t> decode_entity(std::string_view s, std::size_t at, std::string& out) {
  constexpr std::size_t longest = 10;  // "&#x10FFFF;"
  std::size_t end = s.substr(0, at + longest + 1).find(';', at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view name = s.substr(at + 1, end - at - 1);
  static constexpr std::pair<std::string_view, char> named[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : named) {
    if (name == entity) {
      out.push_back(c);
      return end - at + 1;
    }
  }
  if (name.size() >= 2 && name[0] == '#') {
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    append_utf8(out, reference_code_point(digits, hex ? 16 : 10));
    return end - at + 1;
  }
  return std::nullopt;
}

// The end ('>') of the tag or comment starting at `at` ('<'), or nothing when it is not one.
// A tag ends at the first '>' and holds no '<', so every byte is looked at a bounded number of
// times; `unclosed_comment_from` remembers a failed search for "-->" for the same reason.
std::optional<std::size_t> tag_end(std::string_view s, std::size_t at,
                                   std::size_t& unclosed_comment_from) {
  if (s.substr(at, 4) == "<!--") {
    if (at >= unclosed_comment_from) return std::nullopt;
    std::size_t end = s.find("-->", at + 4);
    if (end == std::string_view::npos) {
      unclosed_comment_from = at;
      return std::nullopt;
    }
    return end + 2;
  }
  if (at + 1 >= s.size()) return std::nullopt;
  char first = s[at + 1];
  if (!is_ascii_letter(first) && first != '/' && first != '!' && first != '?') return std::nullopt;
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] == '>') return i;
    if (s[i] == '<') return std::nullopt;
  }
  return std::nullopt;
}

bool is_line_break(std::string_view tag) {
  // "<br>", "<br/>", "<br />", any case
  if (tag.size() < 4) return false;
  std::string_view name = tag.substr(1, 2);
  if (!((name[0] == 'b' || name[0] == 'B') && (name[1] == 'r' || name[1] == 'R'))) return false;
  char after = tag[3];
  return after == '>' || after == '/' || after == ' ';
}

}  // namespace

std::string valid_utf8_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length = valid_sequence_length(bytes, i);
    if (length == 0) {
      append_utf8(out, replacement);
      ++i;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

std::string plain_text_from_markup(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  std::size_t unclosed_comment_from = std::string_view::npos;
  std::size_t i = 0;
  while (i < markup.size()) {
    char c = markup[i];
    if (c == '<') {
      if (auto end = tag_end(markup, i, unclosed_comment_from)) {
        if (is_line_break(markup.substr(i, *end - i + 1))) out.push_back('\n');
        i = *end + 1;
        continue;
      }
    } else if (c == '&') {
      if (auto taken = decode_entity(markup, i, out)) {
        i += *taken;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return valid_utf8_text(out);
}

std::string bounded_text(std::string text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t cut = max_bytes;
  while (cut > 0 && is_continuation(static_cast<unsigned char>(text[cut]))) --cut;
  text.resize(cut);
  return text;
}

}  // namespace twl
