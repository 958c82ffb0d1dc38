/*
 * Checks the type found for real signatures, near misses and cut-off headers, and the data URL
 * built from it.
 */
#include "core/image_type.h"

#include <gtest/gtest.h>

namespace twl {
namespace {

using namespace std::string_literals;

TEST(ImageType, TheFirstBytesDecide) {
  // Two letters, twelve zeros and a four-byte 0x28 make 18 bytes, the shortest BMP start that is
  // accepted, with header size 40 at offset 14. The "s" suffix keeps the zero bytes, which a plain
  // C string would end at.
  const std::string bmp_header = "BM"s + std::string(12, '\0') + "\x28\0\0\0"s;
  struct Case {
    std::string bytes;
    std::optional<std::string_view> type;
  };
  // The near misses differ from a real signature in one respect, such as GIF88a, or a BMP header
  // size of 0x29, which is 41 and not in the list.
  const std::vector<Case> cases = {
      {"\xFF\xD8\xFF\xE0rest"s, "image/jpeg"},
      {"\x89PNG\r\n\x1A\n\0\0"s, "image/png"},
      {"GIF87a..", "image/gif"},
      {"GIF89a..", "image/gif"},
      {"RIFF\x10\0\0\0WEBPVP8 "s, "image/webp"},
      {bmp_header, "image/bmp"},
      // What a player may point at that is no picture.
      {"HOME=/root\0PATH=/usr/bin\0"s, std::nullopt},  // an environment block
      {"", std::nullopt},
      {"\xFF\xD8", std::nullopt},     // cut short
      {"\x89PNG\r\n", std::nullopt},  // cut short
      {"GIF88a..", std::nullopt},
      {"RIFF\x10\0\0\0WAVEfmt "s, std::nullopt},  // a sound file
      {"RIFF\x10\0\0\0WEB"s, std::nullopt},
      {"BMW owners' club notes", std::nullopt},  // "BM" and text
      {"BM"s + std::string(12, '\0') + "\x29\0\0\0"s, std::nullopt},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", std::nullopt},
      {"PK\x03\x04", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(image_media_type(c.bytes), c.type) << c.bytes;
}

TEST(ImageType, TheDataUrlNamesWhatThePictureIs) {
  // Six bytes, and three in the next check, encode to whole base64 groups, so no "=" padding
  // appears.
  EXPECT_EQ(image_data_url("GIF89a"), "data:image/gif;base64,R0lGODlh");
  EXPECT_EQ(image_data_url("\xFF\xD8\xFF"), "data:image/jpeg;base64,/9j/");
  EXPECT_EQ(image_data_url("plain text"), std::nullopt);
}

}  // namespace
}  // namespace twl
