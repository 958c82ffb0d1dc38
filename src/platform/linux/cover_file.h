#pragma once
// A player's local cover file, read whole.
#include <cstddef>
#include <optional>
#include <string>

namespace twl {

// A file larger than this is no cover: a player must not make the host read a huge file whole.
inline constexpr std::size_t max_cover_file_bytes = 4u << 20;

// The bytes of a regular, non-empty file within the size cap; nothing for anything else. It may
// block for as long as the file system does (a share gone silent): call it off the runtime.
std::optional<std::string> read_cover_file(const std::string& path);

}  // namespace twl
