// Notification bodies are any bytes another program sends: every input gives valid UTF-8 text,
// bounded text stays valid, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/markup_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string text = twl::plain_text_from_markup(input);
  if (twl::valid_utf8_text(text) != text) std::abort();
  std::string cut = twl::bounded_text(text, size / 2);
  if (cut.size() > size / 2 || twl::valid_utf8_text(cut) != cut) std::abort();
  return 0;
}
