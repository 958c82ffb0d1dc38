/*
 * Spells type signatures as text and hashes them into interface ids. The signature builders
 * compose: the result of one can be the argument of another, and the finished text goes to
 * parameterized_iid. That hashes the namespace bytes followed by the signature and shapes the
 * digest into a GUID. The text must match the runtime's spelling exactly, since one differing
 * character gives an unrelated id.
 */
#include "platform/windows/winrt/parameterized_iid.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace twl {
namespace {

// The namespace the runtime derives generic instance ids in.
constexpr std::array<std::uint8_t, 16> runtime_namespace = {
    0x11, 0xf4, 0x7a, 0xd5, 0x7b, 0x73, 0x42, 0xc0, 0xab, 0xae, 0x87, 0x8b, 0x1e, 0x16, 0xad, 0xee};

// Hashes a followed by b as one message, so the caller need not join them. Any failing step leaves
// the digest empty.
std::optional<std::array<std::uint8_t, 20>> sha1(std::string_view a, std::string_view b) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0)))
    return std::nullopt;
  std::optional<std::array<std::uint8_t, 20>> digest;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    std::array<std::uint8_t, 20> out{};
    auto feed = [&](std::string_view part) {
      return BCRYPT_SUCCESS(BCryptHashData(hash,
                                           reinterpret_cast<PUCHAR>(const_cast<char*>(part.data())),
                                           static_cast<ULONG>(part.size()), 0));
    };
    if (feed(a) && feed(b) &&
        BCRYPT_SUCCESS(BCryptFinishHash(hash, out.data(), static_cast<ULONG>(out.size()), 0)))
      digest = out;
    // The hash object goes before the provider it was created from, on success and failure alike.
    BCryptDestroyHash(hash);
  }
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return digest;
}

}  // namespace

std::string guid_signature(const GUID& g) {
  // The text takes 38 characters, braces and hyphens included, plus the terminator: 39 of the 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::string class_signature(std::string_view class_name, const GUID& default_interface) {
  return "rc(" + std::string(class_name) + ";" + guid_signature(default_interface) + ")";
}

std::string generic_signature(const GUID& generic_interface, std::string_view argument) {
  return "pinterface(" + guid_signature(generic_interface) + ";" + std::string(argument) + ")";
}

std::optional<GUID> parameterized_iid(std::string_view signature) {
  auto digest = sha1(std::string_view(reinterpret_cast<const char*>(runtime_namespace.data()),
                                      runtime_namespace.size()),
                     signature);
  if (!digest) return std::nullopt;
  const auto& d = *digest;
  GUID id;
  // The digest's first sixteen bytes, read big-endian, with the version and variant bits set.
  id.Data1 =
      (std::uint32_t{d[0]} << 24) | (std::uint32_t{d[1]} << 16) | (std::uint32_t{d[2]} << 8) | d[3];
  id.Data2 = static_cast<std::uint16_t>((d[4] << 8) | d[5]);
  // Keeps the low twelve bits and puts 5 in the top four: bytes ab cd give 0x5bcd.
  id.Data3 = static_cast<std::uint16_t>((((d[6] << 8) | d[7]) & 0x0fff) | 0x5000);
  for (int i = 0; i < 8; ++i) id.Data4[i] = d[8 + i];
  // Forces the top two bits to binary 10: 0xff becomes 0xbf, and 0x00 becomes 0x80.
  id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3f) | 0x80);
  return id;
}

}  // namespace twl
