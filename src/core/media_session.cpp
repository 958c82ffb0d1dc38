#include "core/media_session.h"

#include <array>
#include <locale>
#include <stdexcept>

namespace twl {
namespace {

// Case mapping of the C library's UTF-8 locale; plain ASCII where that locale is missing.
const std::ctype<wchar_t>& wide_ctype() {
  static const std::locale locale = [] {
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

// Decodes one well-formed UTF-8 sequence at `text[i]`; its length in `length`, or nothing.
std::optional<char32_t> decode(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  unsigned char lead = byte(0);
  char32_t point;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (byte(k) & 0x3F);
  }
  static constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return std::nullopt;
  return point;
}

void encode(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string lower_case_utf8(std::string_view text) {
  const auto& ctype = wide_ctype();
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    auto point = decode(text, i, length);
    if (!point) {
      out += text[i++];
      continue;
    }
    auto lowered = static_cast<char32_t>(ctype.tolower(static_cast<wchar_t>(*point)));
    encode(lowered <= 0x10FFFF ? lowered : *point, out);
    i += length;
  }
  return out;
}

bool session_belongs_to(std::string_view lowered_app_id, std::string_view target) {
  if (target.empty() || target == "netease") {
    return lowered_app_id.find("cloudmusic") != std::string_view::npos ||
           lowered_app_id.find("netease") != std::string_view::npos;
  }
  return lowered_app_id.find(target) != std::string_view::npos;
}

std::optional<std::size_t> find_target_session(
    const std::vector<std::optional<std::string>>& app_ids, std::string_view target) {
  for (std::size_t i = 0; i < app_ids.size(); ++i) {
    if (app_ids[i] && session_belongs_to(lower_case_utf8(*app_ids[i]), target)) return i;
  }
  return std::nullopt;
}

Json track_answer(const std::string& title, const std::string& artist, bool playing) {
  if (title.empty()) return nullptr;
  return Json::array({title, artist, playing});
}

std::string media_error_text(std::string_view message, std::string_view code) {
  if (message.empty()) return std::string(code);
  return std::string(message) + " (" + std::string(code) + ")";
}

std::optional<MediaControl> control_for_action(std::string_view action) {
  if (action == "play_pause") return MediaControl::PlayPause;
  if (action == "next") return MediaControl::Next;
  if (action == "prev") return MediaControl::Previous;
  return std::nullopt;
}

std::string base64_encode(std::string_view bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    unsigned group = (b(0) << 16) | (b(1) << 8) | b(2);
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += alphabet[(group >> 6) & 63];
    out += alphabet[group & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    out += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string jpeg_data_url(std::string_view bytes) {
  return "data:image/jpeg;base64," + base64_encode(bytes);
}

}  // namespace twl
