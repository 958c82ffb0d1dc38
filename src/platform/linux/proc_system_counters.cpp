/*
 * Each reading loads the start of one proc file and hands the text to a free parser, so parsing
 * needs no file access. A failed read, a missing key and a malformed number all end as an empty
 * optional. Nothing is kept between calls except the root path.
 */
#include "platform/linux/proc_system_counters.h"

#include "platform/linux/small_file.h"

namespace twl {
namespace {

std::optional<std::uint64_t> meminfo_kib(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    // The colon check stops a longer key from matching: "MemTotalX:" begins with "MemTotal" but
    // has 'X' where ':' must stand. The strict size comparison keeps that index in range.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      line.remove_prefix(key.size() + 1);
      auto value = linux_fs::take_u64(line);
      // The cap keeps the caller's multiplication by 1024 within 64 bits.
      if (!value || line != " kB" || *value > UINT64_MAX / 1024) return std::nullopt;
      return *value;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CpuTimes> parse_proc_stat(std::string_view text) {
  // The space matters: "cpu0" starts a single core's line and is refused.
  if (text.substr(0, 4) != "cpu ") return std::nullopt;
  text.remove_prefix(4);
  std::uint64_t fields[8];
  for (auto& field : fields) {
    // Each call moves `text` past the number it took, so a line with fewer than eight ends in
    // nullopt.
    auto value = linux_fs::take_u64(text);
    if (!value) return std::nullopt;
    field = *value;
  }
  CpuTimes times;
  times.idle = fields[3] + fields[4];
  for (auto field : fields) times.total += field;
  return times;
}

std::optional<MemoryFigures> parse_meminfo(std::string_view text) {
  auto total = meminfo_kib(text, "MemTotal");
  auto available = meminfo_kib(text, "MemAvailable");
  if (!total || !available) return std::nullopt;
  return MemoryFigures{*total * 1024, *available * 1024};
}

std::optional<CpuTimes> ProcSystemCounters::read_cpu() {
  // The aggregate line comes first; the rest of the file can be long.
  auto text = linux_fs::read_start(proc_root_ + "/stat", 1024);
  if (!text) return std::nullopt;
  return parse_proc_stat(*text);
}

std::optional<MemoryFigures> ProcSystemCounters::read_memory() {
  auto text = linux_fs::read_start(proc_root_ + "/meminfo", 8192);
  if (!text) return std::nullopt;
  return parse_meminfo(*text);
}

}  // namespace twl
