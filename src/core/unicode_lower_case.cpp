/*
 * Lower-cases single code points by a binary search in a table of runs, and UTF-8 text by
 * decoding, mapping and encoding each one again.
 */
#include "core/unicode_lower_case.h"

#include <algorithm>

#include "core/unicode_lower_case_table.h"
#include "core/utf8.h"

namespace twl {

char32_t lower_case(char32_t c) {
  using unicode_lower_case::Run;
  const auto& runs = unicode_lower_case::runs;
  // The last run that starts at or before `c`.
  auto after = std::upper_bound(runs.begin(), runs.end(), c,
                                [](char32_t point, const Run& run) { return point < run.first; });
  // Nothing starts this low, and stepping back would leave the table.
  if (after == runs.begin()) return c;
  const Run& run = *(after - 1);
  // In a run of stride 2, points at odd distances from its first are unmapped.
  if (c > run.last || (c - run.first) % run.stride != 0) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

std::string lower_case_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    auto point = decode_utf8(text, i, length);
    if (!point) {
      // Only one byte is copied, so decoding resumes at the very next one.
      out += text[i++];
      continue;
    }
    append_utf8(out, lower_case(*point));
    i += length;
  }
  return out;
}

}  // namespace twl
