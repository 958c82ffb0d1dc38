#pragma once
// What a second launch hands to the running instance: its arguments and working folder.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twl {

struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
  bool operator==(const HandOver&) const = default;
};

// Upper bound of one hand-over message; longer messages are refused unread.
inline constexpr std::size_t max_handover_bytes = 256 * 1024;

std::string encode_handover(const HandOver& handover);
// Nothing for a message that is not a hand-over.
std::optional<HandOver> decode_handover(std::string_view text);

}  // namespace twl
