/*
 * Checks the id parser field by field at compile time, then whole ids against those the Windows
 * headers define.
 */
#include "platform/windows/com/guid.h"

#include <gtest/gtest.h>
#include <inspectable.h>

namespace twl::com {
namespace {

// Each field from its own digits, in either case.
constexpr GUID web_view = guid("76ECEACB-0462-4D94-AC83-423A6793775E");
// Data4 takes its first two bytes from the fourth group and the other six from the last, so
// Data4[7] is the final pair, 5E.
static_assert(web_view.Data1 == 0x76ECEACB && web_view.Data2 == 0x0462 &&
              web_view.Data3 == 0x4D94 && web_view.Data4[0] == 0xAC && web_view.Data4[1] == 0x83 &&
              web_view.Data4[2] == 0x42 && web_view.Data4[7] == 0x5E);
constexpr GUID small_letters = guid("76eceacb-0462-4d94-ac83-423a6793775e");
static_assert(small_letters.Data1 == web_view.Data1 && small_letters.Data3 == web_view.Data3 &&
              small_letters.Data4[7] == web_view.Data4[7]);

TEST(ComGuid, ReadsTheRegistryFormAsTheSystemDoes) {
  EXPECT_EQ(guid("00000000-0000-0000-C000-000000000046"), IID_IUnknown);
  EXPECT_EQ(guid("AF86E2E0-B12D-4C6A-9C5A-D7AA65101E90"), __uuidof(IInspectable));
}

}  // namespace
}  // namespace twl::com
