#include "platform/linux/cover_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace twl {

// Opened without blocking so that a FIFO cannot hold the reader, and checked on the open
// descriptor so that the file checked is the file read.
std::optional<std::string> read_cover_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> result;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::size_t>(info.st_size) <= max_cover_file_bytes) {
    std::string bytes;
    char chunk[65536];
    bool failed = false;
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed = true;
        break;
      }
      if (n == 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
      if (bytes.size() > max_cover_file_bytes) {  // grew while read
        failed = true;
        break;
      }
    }
    if (!failed && !bytes.empty()) result = std::move(bytes);
  }
  ::close(fd);
  return result;
}

}  // namespace twl
