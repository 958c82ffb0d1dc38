#pragma once
// The page bundle and the bridge script as the build embedded them in the executable (a table
// generated from the bundle's folder, see cmake/Windows.cmake).
#include <span>
#include <string_view>

namespace twl::wv2 {

struct EmbeddedFile {
  std::string_view name;  // relative to the bundle's root, '/' between folders
  const unsigned char* bytes;
  std::size_t size;
};

std::span<const EmbeddedFile> embedded_pages();
std::string_view embedded_bridge_script();

}  // namespace twl::wv2
