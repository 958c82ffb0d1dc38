#pragma once
// One batch of an rtnetlink link dump, read as bytes: no socket, no file, so a table of byte
// fixtures and a fuzzer reach every branch.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/linux/interface_row_mapping.h"

namespace twl {

struct NetlinkLink {
  int index = 0;
  // `backing_device` is set only when the message names the parent device (kernel 5.17 on).
  LinkFacts facts;
};

enum class NetlinkBatch {
  more,    // every message read; the dump goes on in the next batch
  done,    // the dump's end was reached
  failed,  // an error answer, a table that changed during the dump, or a malformed message
};

// Appends every interface of `bytes` that has a name and 64-bit counters. Messages of another
// request (a sequence number other than `sequence`) are skipped; on `failed` what was appended
// is no table at all.
NetlinkBatch parse_link_dump(std::span<const std::byte> bytes, std::uint32_t sequence,
                             std::vector<NetlinkLink>& links);

}  // namespace twl
