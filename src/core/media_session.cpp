#include "core/media_session.h"

#include "core/markup_text.h"

namespace twl {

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

std::string player_text(std::string_view text) {
  return bounded_text(valid_utf8_text(text.substr(0, player_text_limit + 4)), player_text_limit);
}

Json track_answer(const std::string& title, const std::string& artist, bool playing) {
  if (title.empty()) return nullptr;
  return Json::array({player_text(title), player_text(artist), playing});
}

std::string media_error_text(std::string_view message, std::string_view code) {
  if (message.empty()) return std::string(code);
  return player_text(message) + " (" + std::string(code) + ")";
}

std::optional<std::string> player_cover_address(std::string url) {
  if (url.size() > player_text_limit) return std::nullopt;
  return url;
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
