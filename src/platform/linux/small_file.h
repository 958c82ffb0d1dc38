#pragma once
// Reading the small text files of /proc and /sys: one open, one read, one close.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace twl::linux_fs {

// Up to `limit` bytes of the file's start; nothing when it cannot be opened or read.
std::optional<std::string> read_start(const std::string& path, std::size_t limit = 4096);

// The file's first line without its line break.
std::optional<std::string> read_line(const std::string& path);

// A file that holds one unsigned decimal number (trailing whitespace allowed).
std::optional<std::uint64_t> read_u64(const std::string& path);

// An unsigned decimal number at the start of `text`; `text` moves past it.
std::optional<std::uint64_t> take_u64(std::string_view& text);

}  // namespace twl::linux_fs
