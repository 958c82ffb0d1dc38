/*
 * Turns endpoint text into a host-order address and port, then times one connection made by a
 * caller-supplied function. The text is parsed before the clock starts, so text that fails to
 * parse does not reach the connector. A failed parse and a failed connect both come back as
 * nothing.
 */
#include "core/latency.h"

namespace twl {
namespace {

// Plain decimal without sign or leading zeros, at most `max`.
std::optional<std::uint32_t> parse_decimal(std::string_view text, std::uint32_t max) {
  // Five digits at most keep `value` below 100000, so the sum cannot overflow before it is
  // compared with `max`.
  if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Ipv4Endpoint> parse_ipv4_endpoint(std::string_view text) {
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto port = parse_decimal(text.substr(colon + 1), 65535);
  if (!port || *port == 0) return std::nullopt;

  std::string_view host = text.substr(0, colon);
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    auto dot = host.find('.');
    // Parts 0 to 2 need a dot after them and part 3 must have none: "127.0.0" fails at part 2,
    // "127.0.0.1.1" at part 3.
    if ((part < 3) == (dot == std::string_view::npos)) return std::nullopt;
    auto octet = parse_decimal(host.substr(0, dot), 255);
    if (!octet) return std::nullopt;
    address = (address << 8) | *octet;
    host = part < 3 ? host.substr(dot + 1) : std::string_view{};
  }
  return Ipv4Endpoint{address, static_cast<std::uint16_t>(*port)};
}

std::optional<std::uint64_t> probe_latency_ms(std::string_view endpoint_text,
                                              const ConnectOnce& connect) {
  auto endpoint = parse_ipv4_endpoint(endpoint_text);
  if (!endpoint) return std::nullopt;
  auto start = std::chrono::steady_clock::now();
  auto opened = connect(*endpoint, probe_connect_timeout);
  if (!opened) return std::nullopt;
  auto elapsed = *opened - start;
  // If the connector reports a moment before `start`, a negative millisecond count would turn into
  // a huge unsigned one.
  if (elapsed.count() < 0) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace twl
