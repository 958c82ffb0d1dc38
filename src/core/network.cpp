/*
 * Turns a read of the interface table into byte counters keyed by alias and sums them. apply_table
 * filters the rows, groups them by hardware key, decodes the alias of those that stand alone, then
 * drops entries the read did not refresh. Totals are computed from the entries on request.
 */
#include "core/network.h"

#include <vector>

#include "core/utf8.h"

namespace twl {
namespace {

std::optional<std::string> decode_utf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units.size()) return std::nullopt;
      char32_t low = units[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      // Skips the low half just used; otherwise the next round would reject it as unpaired.
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

bool valid_utf8(std::string_view s) {
  std::size_t length = 0;
  // The step is the sequence length that decode_utf8 reports through `length`.
  for (std::size_t i = 0; i < s.size(); i += length)
    if (!decode_utf8(s, i, length)) return false;
  return true;
}

template <class S>
S up_to_nul(const S& s) {
  auto end = s.find(typename S::value_type{0});
  return end == S::npos ? s : s.substr(0, end);
}

}  // namespace

std::optional<std::string> decode_alias(const std::variant<std::u16string, std::string>& alias) {
  if (const auto* units = std::get_if<std::u16string>(&alias)) {
    return decode_utf16(up_to_nul(*units));
  }
  // Cut before validating, so whatever follows the NUL cannot make the alias invalid.
  std::string bytes = up_to_nul(std::get<std::string>(alias));
  if (!valid_utf8(bytes)) return std::nullopt;
  return bytes;
}

void InterfaceList::apply_table(std::span<const InterfaceRow> rows) {
  for (auto& [alias, entry] : entries_) entry.seen = false;

  struct Group {
    GroupKey key;
    std::size_t count;
    const InterfaceRow* first;
  };
  std::vector<Group> groups;
  for (const auto& row : rows) {
    // Rows are filtered before they are grouped, so a skipped row does not make its key count as
    // shared.
    if (row.transmit_link_speed == 0 && row.receive_link_speed == 0) continue;
    if (!row.connected || row.physical_address_length == 0) continue;
    bool known = false;
    for (auto& group : groups) {
      if (group.key == row.group_key) {
        ++group.count;
        known = true;
        break;
      }
    }
    // Points into `rows`, which must outlive the groups; both last for this call.
    if (!known) groups.push_back({row.group_key, 1, &row});
  }

  for (const auto& group : groups) {
    if (group.count > 1) continue;
    auto alias = decode_alias(group.first->alias);
    if (!alias) continue;
    // When two groups decode to the same alias, the later one overwrites the counters instead of
    // adding to them.
    auto& entry = entries_[*alias];
    entry.received = group.first->in_octets;
    entry.sent = group.first->out_octets;
    entry.seen = true;
  }

  std::erase_if(entries_, [](const auto& item) { return !item.second.seen; });
}

NetworkTotals InterfaceList::totals() const {
  NetworkTotals sums;
  for (const auto& [alias, entry] : entries_) {
    sums.received += entry.received;
    sums.sent += entry.sent;
  }
  return sums;
}

}  // namespace twl
