// A link dump is bytes from the kernel, parsed with lengths it claims: any input stays within
// its bytes, ends, and gives names without NULs no longer than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/linux/netlink_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The seeds' messages answer request 1; the fuzzer finds the others.
  std::vector<twl::NetlinkLink> links;
  auto batch = twl::parse_link_dump(std::as_bytes(std::span(data, size)), 1, links);
  if (batch != twl::NetlinkBatch::more && batch != twl::NetlinkBatch::done &&
      batch != twl::NetlinkBatch::failed) {
    std::abort();
  }
  for (const auto& link : links) {
    const auto& facts = link.facts;
    if (facts.name.size() > size || facts.name.find('\0') != std::string::npos) std::abort();
    if (facts.address_length > size) std::abort();
    if (facts.backing_device && facts.backing_device->size() > size) std::abort();
  }
  return 0;
}
