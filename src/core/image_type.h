#pragma once
// What a picture file is, told by its first bytes: only these pictures are sent to a page as
// cover art, whatever the file's name or the player claims.
#include <optional>
#include <string>
#include <string_view>

namespace twl {

// "image/jpeg", "image/png", "image/gif", "image/webp" or "image/bmp"; nothing for any other
// content (text, an environment block, an archive, a truncated header).
std::optional<std::string_view> image_media_type(std::string_view bytes);

// "data:<its type>;base64,..." for a picture; nothing when the bytes are no picture.
std::optional<std::string> image_data_url(std::string_view bytes);

}  // namespace twl
