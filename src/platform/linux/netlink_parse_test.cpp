/*
 * Checks parse_link_dump() against messages built byte by byte, with no socket involved. The
 * Message builder appends headers, attributes and raw bytes, and fills in the length field only
 * when bytes() is called, so a case can also claim a wrong length. Messages are joined with
 * operator+, parsed, and the resulting links compared as one-line texts made by describe().
 */
#include "platform/linux/netlink_parse.h"

#include <gtest/gtest.h>
#include <linux/if.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace twl {
namespace {

// The sequence number the parser is told to expect; messages carry it unless a case passes another
// one.
constexpr std::uint32_t kSequence = 7;
using Bytes = std::vector<std::byte>;

// One netlink message, written the way the kernel lays it out.
class Message {
 public:
  // The length field stays zero here, because the final size is not known until bytes() writes it.
  Message(std::uint16_t type, std::uint32_t sequence = kSequence, std::uint16_t flags = 0) {
    nlmsghdr header{};
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    append(&header, sizeof header);
  }
  static Message link(int index, unsigned flags = 0, std::uint32_t sequence = kSequence) {
    Message message(RTM_NEWLINK, sequence, NLM_F_MULTI);
    ifinfomsg info{};
    info.ifi_index = index;
    info.ifi_flags = flags;
    message.append(&info, sizeof info);
    return message;
  }
  // rta_len counts the header and the value but not the padding, as in the kernel's format: a
  // 6-byte address gives rta_len 10 and takes up 12 bytes. A null value is fine with length 0.
  Message& attribute(std::uint16_t type, const void* value, std::size_t length) {
    rtattr header{};
    header.rta_len = static_cast<unsigned short>(RTA_LENGTH(length));
    header.rta_type = type;
    append(&header, sizeof header);
    append(value, length);
    pad();
    return *this;
  }
  // The terminating NUL is part of the value, so "eth0" is written as 5 bytes.
  Message& text(std::uint16_t type, std::string_view value) {
    std::string with_nul(value);
    return attribute(type, with_nul.c_str(), with_nul.size() + 1);
  }
  Message& counters(std::uint64_t rx, std::uint64_t tx) {
    rtnl_link_stats64 stats{};
    stats.rx_bytes = rx;
    stats.tx_bytes = tx;
    return attribute(IFLA_STATS64, &stats, sizeof stats);
  }
  Message& byte(std::uint16_t type, unsigned char value) { return attribute(type, &value, 1); }
  // Raw bytes after the ones written so far, counted in the message's length.
  Message& raw(const void* data, std::size_t length) {
    append(data, length);
    return *this;
  }
  // The message's length field as written, or as `length_override` claims.
  Bytes bytes(std::optional<std::uint32_t> length_override = std::nullopt) const {
    Bytes out = bytes_;
    std::uint32_t length = length_override.value_or(static_cast<std::uint32_t>(out.size()));
    std::memcpy(out.data() + offsetof(nlmsghdr, nlmsg_len), &length, sizeof length);
    return out;
  }

 private:
  void append(const void* data, std::size_t length) {
    auto begin = static_cast<const std::byte*>(data);
    bytes_.insert(bytes_.end(), begin, begin + length);
  }
  void pad() { bytes_.resize(NLMSG_ALIGN(bytes_.size())); }
  Bytes bytes_;
};

// Messages one after another, each starting on a 4-byte boundary.
Bytes operator+(Bytes a, const Bytes& b) {
  // The padding lands between the messages and is not counted in the first one's length. An
  // 18-byte message is thus followed by 2 filler bytes, which the parser skips by rounding the
  // length up.
  a.resize(NLMSG_ALIGN(a.size()));
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Message eth0() {
  // The builder methods return a reference to the temporary, so the move takes its bytes over
  // before it is destroyed at the end of the statement.
  return std::move(Message::link(2).text(IFLA_IFNAME, "eth0").counters(1000, 2000));
}

// Puts every parsed fact on one line so that a failed comparison shows the whole link. A missing
// backing device is written as "-", and an interface that sent no operational state shows as "up".
std::string describe(const NetlinkLink& link) {
  const auto& f = link.facts;
  return std::to_string(link.index) + " " + f.name + (f.operstate_down ? " down" : " up") +
         " address " + std::to_string(f.address_length) + (f.loopback ? " loopback" : "") +
         " device " + f.backing_device.value_or("-") + " rx " + std::to_string(f.rx_bytes) +
         " tx " + std::to_string(f.tx_bytes);
}

// `links` holds the expected describe() texts in message order. It is not compared when `batch` is
// failed, since the parser promises nothing about the list then.
struct NetlinkCase {
  const char* what;
  Bytes bytes;
  NetlinkBatch batch;
  std::vector<std::string> links;
};

TEST(NetlinkParse, ReadsLinkDumpsByteByByte) {
  const unsigned char mac[6] = {0x02, 0, 0, 0, 0, 1};
  // Just a header with the expected sequence number. Cases that leave it out expect `more`,
  // because the parser runs out of bytes before it sees an end.
  const Bytes done = Message(NLMSG_DONE).bytes();
  rtattr runaway{};
  // Claims 200 bytes where only the 4 of its own header follow, so the parser must stop at it. In
  // the case that uses it, eth0 already has its name and counters and is kept, while eth1 has no
  // counters yet and is dropped.
  runaway.rta_len = 200;
  runaway.rta_type = IFLA_MTU;
  rtattr empty_header{};  // rta_len 0 can never advance
  // Its case places an IF_OPER_DOWN attribute behind this one and still expects "up", which shows
  // that nothing after the zero length is read.
  empty_header.rta_type = IFLA_IFNAME;
  // Has no NUL at all, so the name has to end with the attribute's length.
  const char unterminated[4] = {'w', 'l', 'a', 'n'};
  const char inner_nul[6] = {'e', 't', 'h', '\0', 'x', '\0'};
  // Eight bytes end before the byte counters, which need 32, so the link counts as having none and
  // is left out.
  const unsigned char short_stats[8] = {};

  // The length cases sit on both sides of the valid range: 4096 is more than the buffer holds and
  // 8 is less than the 16-byte header. Ten spare bytes at the end are no failure, since they are
  // too few to be read as a header.
  const NetlinkCase cases[] = {
      {"a whole link, then the end",
       Message::link(2)
               .text(IFLA_IFNAME, "eth0")
               .counters(1000, 2000)
               .byte(IFLA_OPERSTATE, IF_OPER_UP)
               .attribute(IFLA_ADDRESS, mac, sizeof mac)
               .bytes() +
           done,
       NetlinkBatch::done,
       {"2 eth0 up address 6 device - rx 1000 tx 2000"}},
      {"operational states that count as down, the loopback flag, the parent device",
       Message::link(1, IFF_LOOPBACK)
               .text(IFLA_IFNAME, "lo")
               .counters(5, 5)
               .byte(IFLA_OPERSTATE, IF_OPER_LOWERLAYERDOWN)
               .bytes() +
           eth0().byte(IFLA_OPERSTATE, IF_OPER_NOTPRESENT).bytes() +
           Message::link(3)
               .text(IFLA_IFNAME, "eth1")
               .counters(0, 0)
               .byte(IFLA_OPERSTATE, IF_OPER_DORMANT)
               .text(IFLA_PARENT_DEV_BUS_NAME, "pci")
               .text(IFLA_PARENT_DEV_NAME, "0000:00:1f.6")
               .bytes(),
       NetlinkBatch::more,
       {"1 lo down address 0 loopback device - rx 5 tx 5",
        "2 eth0 down address 0 device - rx 1000 tx 2000",
        "3 eth1 up address 0 device pci/0000:00:1f.6 rx 0 tx 0"}},
      {"a link without counters or without a name is left out",
       Message::link(2).text(IFLA_IFNAME, "eth0").bytes() +
           Message::link(3).counters(1, 1).bytes() +
           Message::link(4)
               .text(IFLA_IFNAME, "eth2")
               .attribute(IFLA_STATS64, short_stats, sizeof short_stats)
               .bytes(),
       NetlinkBatch::more,
       {}},
      {"an attribute running past its message ends the attributes, keeping those before it",
       eth0().raw(&runaway, sizeof runaway).bytes() +
           Message::link(3).text(IFLA_IFNAME, "eth1").raw(&runaway, sizeof runaway).bytes() + done,
       NetlinkBatch::done,
       {"2 eth0 up address 0 device - rx 1000 tx 2000"}},
      {"an attribute cut short after its header",
       eth0().raw(&runaway, 2).bytes(),
       NetlinkBatch::more,
       {"2 eth0 up address 0 device - rx 1000 tx 2000"}},
      {"zero-length attributes: an empty name, no state, no address",
       Message::link(5)
           .counters(9, 9)
           .attribute(IFLA_IFNAME, nullptr, 0)
           .attribute(IFLA_OPERSTATE, nullptr, 0)
           .attribute(IFLA_ADDRESS, nullptr, 0)
           .bytes(),
       NetlinkBatch::more,
       {"5  up address 0 device - rx 9 tx 9"}},
      {"an attribute whose length is zero stops the attributes",
       eth0().raw(&empty_header, sizeof empty_header).byte(IFLA_OPERSTATE, IF_OPER_DOWN).bytes(),
       NetlinkBatch::more,
       {"2 eth0 up address 0 device - rx 1000 tx 2000"}},
      {"a name is cut at its first NUL and needs none at its end",
       Message::link(6)
               .counters(1, 2)
               .attribute(IFLA_IFNAME, unterminated, sizeof unterminated)
               .bytes() +
           Message::link(7).counters(1, 2).attribute(IFLA_IFNAME, inner_nul, 6).bytes(),
       NetlinkBatch::more,
       {"6 wlan up address 0 device - rx 1 tx 2", "7 eth up address 0 device - rx 1 tx 2"}},
      {"a message longer than the bytes received", eth0().bytes(4096), NetlinkBatch::failed, {}},
      {"a message shorter than its header", eth0().bytes(8), NetlinkBatch::failed, {}},
      {"a body too short for the link header is skipped",
       Message(RTM_NEWLINK).raw("ab", 2).bytes() + done,
       NetlinkBatch::done,
       {}},
      {"an error answer",
       Message(NLMSG_ERROR).raw("\0\0\0\0", 4).bytes(),
       NetlinkBatch::failed,
       {}},
      {"a table that changed during the dump",
       Message(RTM_NEWLINK, kSequence, NLM_F_MULTI | NLM_F_DUMP_INTR).bytes(),
       NetlinkBatch::failed,
       {}},
      {"messages of another request are skipped, their end and errors too",
       Message::link(9, 0, kSequence + 1).text(IFLA_IFNAME, "old").counters(1, 1).bytes() +
           Message(NLMSG_ERROR, kSequence + 1).bytes() + Message(NLMSG_DONE, 3).bytes() +
           eth0().bytes(),
       NetlinkBatch::more,
       {"2 eth0 up address 0 device - rx 1000 tx 2000"}},
      {"nothing after the end is read",
       done + eth0().bytes() + Message(NLMSG_ERROR).bytes(),
       NetlinkBatch::done,
       {}},
      {"bytes too few for a header at the end are left",
       eth0().bytes() + Bytes(10),
       NetlinkBatch::more,
       {"2 eth0 up address 0 device - rx 1000 tx 2000"}},
      {"no bytes", {}, NetlinkBatch::more, {}},
  };
  for (const auto& c : cases) {
    // A fresh list for every case, because the parser appends and does not clear.
    std::vector<NetlinkLink> links;
    EXPECT_EQ(parse_link_dump(c.bytes, kSequence, links), c.batch) << c.what;
    // The batch result was already compared above, so only the links are skipped for a failed
    // case.
    if (c.batch == NetlinkBatch::failed) continue;
    std::vector<std::string> got;
    for (const auto& link : links) got.push_back(describe(link));
    EXPECT_EQ(got, c.links) << c.what;
  }
}

}  // namespace
}  // namespace twl
