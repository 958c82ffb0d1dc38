/*
 * Reads the start of a small text file and parses unsigned decimals out of it, reporting failure
 * as an empty optional. The path-taking readers all go through read_start, which closes its
 * descriptor before it returns; read_u64 then lets take_u64 consume the number and checks what is
 * left.
 */
#include "platform/linux/small_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace twl::linux_fs {

std::optional<std::string> read_start(const std::string& path, std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text(limit, '\0');
  std::size_t filled = 0;
  bool failed = false;
  // A read may return fewer bytes than asked for, so this goes on until the limit or end of file.
  while (filled < limit) {
    ssize_t got = ::read(fd, text.data() + filled, limit - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (failed) return std::nullopt;
  text.resize(filled);
  return text;
}

std::optional<std::string> read_line(const std::string& path) {
  auto text = read_start(path, 256);
  if (!text) return std::nullopt;
  auto end = text->find('\n');
  if (end != std::string::npos) text->resize(end);
  return text;
}

std::optional<std::uint64_t> take_u64(std::string_view& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t start = i;
  std::uint64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    auto digit = static_cast<std::uint64_t>(text[i] - '0');
    // Tested before multiplying, as the product could wrap: after 1844674407370955161 a digit 5
    // still fits, a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    ++i;
  }
  // Without a digit `text` stays untouched, skipped blanks included.
  if (i == start) return std::nullopt;
  text.remove_prefix(i);
  return value;
}

std::optional<std::uint64_t> read_u64(const std::string& path) {
  auto text = read_start(path, 64);
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  auto value = take_u64(rest);
  if (!value) return std::nullopt;
  for (char c : rest) {
    if (c != '\n' && c != ' ' && c != '\t') return std::nullopt;
  }
  return value;
}

}  // namespace twl::linux_fs
