/*
 * Reads the kernel's interface table over an rtnetlink socket that stays open between reads.
 * read() opens the socket when needed and calls dump(), which sends one request, feeds each
 * received batch to parse_link_dump() and turns the collected links into rows only after the end
 * marker. A failed dump closes the socket, so late answers to it are lost with the socket. Where
 * no socket can be opened, the /sys reader supplies the whole table.
 */
#include "platform/linux/netlink_interface_table.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "platform/linux/interface_row_mapping.h"

namespace twl {

NetlinkInterfaceTable::NetlinkInterfaceTable(std::string sys_root)
    : sys_root_(std::move(sys_root)), fallback_(sys_root_), buffer_(64 * 1024) {}

NetlinkInterfaceTable::~NetlinkInterfaceTable() {
  close_socket();
}

// Resetting to -1 makes a second call harmless and tells read() to open a new socket.
void NetlinkInterfaceTable::close_socket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

Result<void> NetlinkInterfaceTable::read(std::vector<InterfaceRow>& rows) {
  rows.clear();
  if (socket_ < 0) {
    socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket_ < 0) return fallback_.read(rows);
    timeval limit{1, 0};  // the kernel answers at once; never hold up the window thread
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  if (dump(rows)) return {};
  // Start again with a fresh socket next time, so no stale answer is ever read.
  close_socket();
  rows.clear();
  return Error{"the kernel's list of network links cannot be read"};
}

bool NetlinkInterfaceTable::dump(std::vector<InterfaceRow>& rows) {
  struct {
    nlmsghdr header;
    ifinfomsg link;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = RTM_GETLINK;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  // A new number for every request lets the parser tell this dump's messages from others.
  request.header.nlmsg_seq = ++sequence_;
  request.link.ifi_family = AF_UNSPEC;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(socket_, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof request)) {
    return false;
  }

  seen_indexes_.clear();
  links_.clear();
  for (auto batch = NetlinkBatch::more; batch != NetlinkBatch::done;) {
    iovec part{buffer_.data(), buffer_.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    ssize_t got = ::recvmsg(socket_, &message, 0);
    if (got < 0 && errno == EINTR) continue;
    // A receive that hits the one-second limit ends here as an error. A truncated batch has lost
    // messages for good, so the dump fails rather than yield a short table.
    if (got <= 0 || (message.msg_flags & MSG_TRUNC)) return false;
    batch = parse_link_dump(std::as_bytes(std::span(buffer_.data(), static_cast<std::size_t>(got))),
                            sequence_, links_);
    if (batch == NetlinkBatch::failed) return false;
  }
  add_rows(rows);
  // The kernel may give a removed interface's index to another later; forgetting it makes the next
  // holder's device be read afresh.
  std::erase_if(sysfs_devices_, [this](const auto& item) {
    return std::find(seen_indexes_.begin(), seen_indexes_.end(), item.first) == seen_indexes_.end();
  });
  return true;
}

void NetlinkInterfaceTable::add_rows(std::vector<InterfaceRow>& rows) {
  for (auto& [index, facts] : links_) {
    if (!facts.backing_device) {
      // Kernels before 5.17 do not name the parent; /sys does, once per interface.
      auto known = sysfs_devices_.find(index);
      // An interface without a device is remembered too, as an empty value, so /sys is not asked
      // about it on every read.
      if (known == sysfs_devices_.end()) {
        known = sysfs_devices_.emplace(index, sysfs_backing_device(sys_root_, facts.name)).first;
      }
      facts.backing_device = known->second;
    }
    seen_indexes_.push_back(index);
    rows.push_back(interface_row(facts));
  }
}

}  // namespace twl
