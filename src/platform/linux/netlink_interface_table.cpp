#include "platform/linux/netlink_interface_table.h"

#include <linux/if.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/interface_row_mapping.h"

namespace twl {
namespace {

constexpr std::size_t align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

std::string attribute_text(const char* data, std::size_t length) {
  return std::string(data, strnlen(data, length));
}

}  // namespace

NetlinkInterfaceTable::NetlinkInterfaceTable(std::string sys_root)
    : sys_root_(std::move(sys_root)), fallback_(sys_root_), buffer_(64 * 1024) {}

NetlinkInterfaceTable::~NetlinkInterfaceTable() {
  close_socket();
}

void NetlinkInterfaceTable::close_socket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool NetlinkInterfaceTable::read(std::vector<InterfaceRow>& rows) {
  rows.clear();
  if (socket_ < 0) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket_ < 0) return fallback_.read(rows);
    timeval limit{1, 0};  // the kernel answers at once; never hold up the window thread
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  if (dump(rows)) return true;
  // Start again with a fresh socket next time, so no stale answer is ever read.
  close_socket();
  rows.clear();
  return false;
}

bool NetlinkInterfaceTable::dump(std::vector<InterfaceRow>& rows) {
  struct {
    nlmsghdr header;
    ifinfomsg link;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = RTM_GETLINK;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = ++sequence_;
  request.link.ifi_family = AF_UNSPEC;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(socket_, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof request)) {
    return false;
  }

  seen_indexes_.clear();
  bool done = false;
  while (!done) {
    iovec part{buffer_.data(), buffer_.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    ssize_t got = ::recvmsg(socket_, &message, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || (message.msg_flags & MSG_TRUNC)) return false;
    if (!parse(buffer_.data(), static_cast<std::size_t>(got), rows, done)) return false;
  }
  std::erase_if(sysfs_devices_, [this](const auto& item) {
    return std::find(seen_indexes_.begin(), seen_indexes_.end(), item.first) == seen_indexes_.end();
  });
  return true;
}

bool NetlinkInterfaceTable::parse(const char* data, std::size_t size,
                                  std::vector<InterfaceRow>& rows, bool& done) {
  std::size_t offset = 0;
  while (offset + sizeof(nlmsghdr) <= size) {
    nlmsghdr header;
    std::memcpy(&header, data + offset, sizeof header);
    if (header.nlmsg_len < sizeof header || header.nlmsg_len > size - offset) return false;
    const char* body = data + offset + NLMSG_HDRLEN;
    const std::size_t body_size = header.nlmsg_len - NLMSG_HDRLEN;
    offset += align4(header.nlmsg_len);
    if (header.nlmsg_seq != sequence_) continue;  // not the answer to this request
    if (header.nlmsg_type == NLMSG_DONE) {
      done = true;
      return true;
    }
    // An error, or a table that changed during the dump: a failed read, not a partial table.
    if (header.nlmsg_type == NLMSG_ERROR || (header.nlmsg_flags & NLM_F_DUMP_INTR)) return false;
    if (header.nlmsg_type != RTM_NEWLINK || body_size < sizeof(ifinfomsg)) continue;

    ifinfomsg link;
    std::memcpy(&link, body, sizeof link);
    LinkFacts facts;
    facts.loopback = (link.ifi_flags & IFF_LOOPBACK) != 0;
    bool has_counters = false, has_name = false;
    std::string parent_bus, parent_name;
    std::size_t at = align4(sizeof(ifinfomsg));
    while (at + sizeof(rtattr) <= body_size) {
      rtattr attribute;
      std::memcpy(&attribute, body + at, sizeof attribute);
      if (attribute.rta_len < sizeof attribute || attribute.rta_len > body_size - at) break;
      const char* value = body + at + align4(sizeof(rtattr));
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
    if (!has_name || !has_counters) continue;

    if (!parent_name.empty()) {
      facts.backing_device = parent_bus + "/" + parent_name;
    } else {
      // Kernels before 5.17 do not name the parent; /sys does, once per interface.
      auto known = sysfs_devices_.find(link.ifi_index);
      if (known == sysfs_devices_.end()) {
        known = sysfs_devices_.emplace(link.ifi_index, sysfs_backing_device(sys_root_, facts.name))
                    .first;
      }
      facts.backing_device = known->second;
    }
    seen_indexes_.push_back(link.ifi_index);
    rows.push_back(interface_row(facts));
  }
  return true;
}

}  // namespace twl
