/*
 * Tests for the interface filter, for entries that follow successive table reads, and for alias
 * decoding. Rows are built by a helper that makes them pass the filter, and a case then spoils one
 * property at a time. Results are checked mostly through the totals, which show what was counted.
 */
#include "core/network.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

// Keys differ in their first element alone, so equal numbers mean the same hardware.
GroupKey key(std::uint16_t n) {
  return GroupKey{n, 0, 1, 2, 3, 4, 5, 6, 7, 8};
}

// Both link speeds, the connection and the address length are set so that the row counts unless a
// test changes it.
InterfaceRow row(std::string alias, std::uint16_t group, std::uint64_t in, std::uint64_t out) {
  InterfaceRow r;
  r.alias = std::move(alias);
  r.group_key = key(group);
  r.transmit_link_speed = r.receive_link_speed = 1'000'000'000;
  r.connected = true;
  r.physical_address_length = 6;
  r.in_octets = in;
  r.out_octets = out;
  return r;
}

// Works on its own copy of the row, so a case can adjust one inline and leave the rest as built.
template <class F>
InterfaceRow with(InterfaceRow r, F change) {
  change(r);
  return r;
}

TEST(InterfaceFilter, DecidesWhichRowsCount) {
  struct Case {
    const char* name;
    std::vector<InterfaceRow> rows;
    std::uint64_t received, sent;
  };
  // The counts 10, 20, 40 and 1, 2, 4 add up differently for each choice of rows, so a sum tells
  // which of them were counted: 40 and 4 can come only from the third row.
  const std::vector<Case> cases = {
      {"empty table", {}, 0, 0},
      {"no row passes",
       {with(row("a", 1, 10, 1), [](auto& r) { r.transmit_link_speed = r.receive_link_speed = 0; }),
        with(row("b", 2, 20, 2), [](auto& r) { r.connected = false; }),
        with(row("c", 3, 40, 4), [](auto& r) { r.physical_address_length = 0; })},
       0,
       0},
      {"one link speed is enough",
       {with(row("a", 1, 10, 1), [](auto& r) { r.transmit_link_speed = 0; })},
       10,
       1},
      {"two adapters on one device are both left out, a third counts",
       {row("a", 7, 10, 1), row("b", 7, 20, 2), row("c", 8, 40, 4)},
       40,
       4},
      {"a left-out row does not make its group key shared",
       {with(row("a", 7, 10, 1), [](auto& r) { r.connected = false; }), row("b", 7, 20, 2)},
       20,
       2},
      {"an invalid alias is left out, the others count",
       {row("ok", 1, 10, 1),
        with(row("", 2, 20, 2), [](auto& r) { r.alias = std::u16string(1, u'\xD800'); }),
        row("bad\xff", 3, 40, 4)},
       10,
       1},
      {"aliases equal up to their first NUL are one entry, the later row wins",
       {with(row("", 1, 10, 1), [](auto& r) { r.alias = std::u16string(u"eth\0xx", 6); }),
        with(row("", 2, 20, 2), [](auto& r) { r.alias = std::u16string(u"eth\0yy", 6); })},
       20,
       2},
  };
  for (const auto& c : cases) {
    // A new list for each case, since entries would otherwise carry over in the test's state.
    InterfaceList list;
    list.apply_table(c.rows);
    EXPECT_EQ(list.total_received(), c.received) << c.name;
    EXPECT_EQ(list.total_sent(), c.sent) << c.name;
  }
}

TEST(InterfaceFilter, EntriesFollowTheTableAndAFailedReadIsNotApplied) {
  InterfaceList list;
  list.apply_table(std::vector{row("eth0", 1, 100, 10), row("wlan0", 2, 1000, 100)});
  EXPECT_EQ(list.totals().received, 1100u);

  // Counters grow; an interface goes away; a new one arrives with its full counts.
  list.apply_table(std::vector{row("eth0", 1, 150, 15), row("usb0", 3, 7, 3)});
  // 150 + 7: the new counters replace the old ones and are not added to them, and wlan0's 1000 has
  // left the sum.
  EXPECT_EQ(list.totals().received, 157u);
  EXPECT_EQ(list.totals().sent, 18u);
  ASSERT_EQ(list.entries().size(), 2u);
  EXPECT_FALSE(list.entries().contains("wlan0"));

  // A failed read leaves the list as it was: the caller just asks for the sums again.
  EXPECT_EQ(list.totals().received, 157u);

  // A row that starts sharing its group key drops out at once.
  list.apply_table(std::vector{row("eth0", 1, 160, 16), row("usb0", 1, 8, 4)});
  // Both rows now have group 1, so neither is refreshed and both entries are erased, although
  // their counters went on growing.
  EXPECT_EQ(list.totals().received, 0u);
  EXPECT_TRUE(list.entries().empty());
}

TEST(InterfaceFilter, SumsWrapAroundIn64Bits) {
  InterfaceList list;
  list.apply_table(std::vector{row("a", 1, UINT64_MAX, 5), row("b", 2, 3, UINT64_MAX - 1)});
  // UINT64_MAX + 3 wraps to 2, and 5 + (UINT64_MAX - 1) wraps to 3.
  EXPECT_EQ(list.totals().received, 2u);
  EXPECT_EQ(list.totals().sent, 3u);
}

TEST(InterfaceAlias, DecodesUpToTheFirstNulAndRejectsInvalidText) {
  using Alias = std::variant<std::u16string, std::string>;
  struct Case {
    Alias alias;
    std::optional<std::string> decoded;
  };
  // Explicit lengths keep the characters after an embedded NUL in the input, which shows that an
  // unpaired surrogate or a bad byte there is ignored. Before the NUL, half a surrogate pair is
  // rejected in either order, as are overlong, surrogate and truncated UTF-8 sequences. The
  // literal after DE00 is split because the escape would otherwise take the "a" as another hex
  // digit.
  const std::vector<Case> cases = {
      {std::u16string(u"以太网"), "以太网"},
      {std::u16string(u"Wi-Fi\0\0\0", 8), "Wi-Fi"},
      {std::u16string(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
      {std::u16string(u"a\xD83D"), std::nullopt},
      {std::u16string(u"\xDE00"
                      u"a"),
       std::nullopt},
      {std::u16string(u"ok\0\xD800", 4), "ok"},
      {std::string("eth0"), "eth0"},
      {std::string("en\0\xff", 4), "en"},
      {std::string("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9"},
      {std::string("\xff"), std::nullopt},
      {std::string("\xC0\x80"), std::nullopt},
      {std::string("\xED\xA0\x80"), std::nullopt},
      {std::string("\xE4\xBD"), std::nullopt},
  };
  // The cases have no names, so the index identifies a failing one.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(decode_alias(cases[i].alias), cases[i].decoded) << "case " << i;
  }
}

}  // namespace
}  // namespace twl
