/*
 * Recognises a picture by its leading bytes and wraps it as a base64 data URL under the type
 * found. Content that matches no signature gives nothing, so a data URL is never built with a
 * guessed type.
 */
#include "core/image_type.h"

#include <cstdint>

#include "core/media_session.h"

namespace twl {
namespace {

// The caller makes sure that four bytes exist from `at` on. The last byte is taken first as the
// highest: 28 00 00 00 gives 40.
std::uint32_t little_endian_u32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the higher
  // bits.
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// "BM" alone starts too many texts: the header size that follows must name a known BMP header.
bool is_bmp(std::string_view bytes) {
  // 18 bytes are the least that hold the four-byte header size at offset 14.
  if (bytes.size() < 18 || !bytes.starts_with("BM")) return false;
  switch (little_endian_u32(bytes, 14)) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string_view> image_media_type(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (bytes.starts_with("\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (bytes.starts_with("\x89PNG\r\n\x1A\n"sv)) return "image/png";
  if (bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv)) return "image/gif";
  // Bytes 4 to 7 hold the RIFF length and are skipped; the name at offset 8 tells WebP from other
  // RIFF files such as sound.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv)
    return "image/webp";
  if (is_bmp(bytes)) return "image/bmp";
  return std::nullopt;
}

std::optional<std::string> image_data_url(std::string_view bytes) {
  auto type = image_media_type(bytes);
  if (!type) return std::nullopt;
  return "data:" + std::string(*type) + ";base64," + base64_encode(bytes);
}

}  // namespace twl
