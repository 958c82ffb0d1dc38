/*
 * Walks the netlink messages in one received buffer and collects the interfaces they describe.
 * parse_link_dump() checks each message's length, sequence number and type, then hands link bodies
 * to read_link(), which walks the attributes inside. Headers are copied out with memcpy because
 * the bytes need not be aligned for the structs.
 */
#include "platform/linux/netlink_parse.h"

#include <linux/if.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <string>

namespace twl {
namespace {

// Rounds up to a multiple of four: 9 becomes 12, and 12 stays 12.
constexpr std::size_t align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

std::string attribute_text(const char* data, std::size_t length) {
  return std::string(data, strnlen(data, length));
}

// One RTM_NEWLINK body; false when it lacks the name or the counters.
bool read_link(const char* body, std::size_t body_size, NetlinkLink& out) {
  ifinfomsg link;
  std::memcpy(&link, body, sizeof link);
  out.index = link.ifi_index;
  LinkFacts& facts = out.facts;
  facts.loopback = (link.ifi_flags & IFF_LOOPBACK) != 0;
  bool has_counters = false, has_name = false;
  std::string parent_bus, parent_name;
  std::size_t at = align4(sizeof(ifinfomsg));
  while (at + sizeof(rtattr) <= body_size) {
    rtattr attribute;
    std::memcpy(&attribute, body + at, sizeof attribute);
    // The lower bound guarantees that the loop advances, the upper one that the value lies within
    // the body.
    if (attribute.rta_len < sizeof attribute || attribute.rta_len > body_size - at) break;
    const char* value = body + at + align4(sizeof(rtattr));
    // The length excludes padding: "eth0" with its NUL has rta_len 9, so 5 bytes of value, while
    // the next attribute starts 12 bytes on.
    const std::size_t length = attribute.rta_len - align4(sizeof(rtattr));
    switch (attribute.rta_type & NLA_TYPE_MASK) {
      case IFLA_IFNAME:
        facts.name = attribute_text(value, length);
        has_name = true;
        break;
      case IFLA_OPERSTATE:
        if (length >= 1) {
          auto state = static_cast<unsigned char>(value[0]);
          facts.operstate_down = state == IF_OPER_DOWN || state == IF_OPER_LOWERLAYERDOWN ||
                                 state == IF_OPER_NOTPRESENT;
        }
        break;
      case IFLA_ADDRESS:
        facts.address_length = length;
        break;
      case IFLA_STATS64:
        // Only the part up to tx_bytes is required, so a kernel whose struct is longer or shorter
        // beyond that field still works.
        if (length >= offsetof(rtnl_link_stats64, tx_bytes) + sizeof(__u64)) {
          std::memcpy(&facts.rx_bytes, value + offsetof(rtnl_link_stats64, rx_bytes), 8);
          std::memcpy(&facts.tx_bytes, value + offsetof(rtnl_link_stats64, tx_bytes), 8);
          has_counters = true;
        }
        break;
      case IFLA_PARENT_DEV_BUS_NAME:
        parent_bus = attribute_text(value, length);
        break;
      case IFLA_PARENT_DEV_NAME:
        parent_name = attribute_text(value, length);
        break;
      default:
        break;
    }
    at += align4(attribute.rta_len);
  }
  // Joined after the loop, since the two parts are separate attributes and may come in either
  // order.
  if (!parent_name.empty()) facts.backing_device = parent_bus + "/" + parent_name;
  return has_name && has_counters;
}

}  // namespace

NetlinkBatch parse_link_dump(std::span<const std::byte> bytes, std::uint32_t sequence,
                             std::vector<NetlinkLink>& links) {
  const char* data = reinterpret_cast<const char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t offset = 0;
  while (offset + sizeof(nlmsghdr) <= size) {
    nlmsghdr header;
    std::memcpy(&header, data + offset, sizeof header);
    if (header.nlmsg_len < sizeof header || header.nlmsg_len > size - offset) {
      return NetlinkBatch::failed;
    }
    const char* body = data + offset + NLMSG_HDRLEN;
    const std::size_t body_size = header.nlmsg_len - NLMSG_HDRLEN;
    // Advances before any `continue`, so skipped messages are stepped over too.
    offset += align4(header.nlmsg_len);
    // Checked before the type, so another request's end or error cannot finish this dump.
    if (header.nlmsg_seq != sequence) continue;  // not the answer to this request
    if (header.nlmsg_type == NLMSG_DONE) return NetlinkBatch::done;
    // An error, or a table that changed during the dump: a failed read, not a partial table.
    if (header.nlmsg_type == NLMSG_ERROR || (header.nlmsg_flags & NLM_F_DUMP_INTR)) {
      return NetlinkBatch::failed;
    }
    if (header.nlmsg_type != RTM_NEWLINK || body_size < sizeof(ifinfomsg)) continue;
    NetlinkLink link;
    if (read_link(body, body_size, link)) links.push_back(std::move(link));
  }
  return NetlinkBatch::more;
}

}  // namespace twl
