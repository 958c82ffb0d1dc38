/*
 * Plays scripted polls against `fetch_latest_notification` and compares each answer as JSON text.
 * A scenario lists what the store holds at each poll, and one `NotificationMemory` carries the
 * baseline and the last reported identifier from poll to poll. Two further tests cover what a
 * table can't show: threads racing on `claim`, and the identifiers and eviction of
 * `NotificationStore`.
 */
#include "core/notification.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/protocol.h"

namespace twl {
namespace {

// The argument order differs from the struct's, so that a case can give just the identifier and
// texts; pass std::nullopt for an unreadable name or an unknown application.
NotificationItem toast(std::uint32_t id, std::vector<std::string> texts,
                       std::optional<std::string> app = "Mail",
                       std::optional<std::string> aumid = "mail.desktop") {
  return {id, std::move(app), std::move(aumid), std::move(texts)};
}

// `store` is everything the store holds at that moment, not what was added since the last poll, so
// an item can vanish between two polls.
struct Poll {
  std::vector<NotificationItem> store;
  std::string answer;  // the answer's JSON
};

struct Scenario {
  const char* name;
  std::vector<Poll> polls;
  Language language = Language::Chinese;
};

// No record becomes "null", so one string comparison covers both outcomes.
std::string answer_of(const std::optional<NotificationRecord>& record) {
  return record ? encode_json(notification_record_json(*record)) : "null";
}

TEST(NotificationListener, AnswersEachPollAsTheListenerDoes) {
  const auto a = toast(1, {"A"});
  const auto b = toast(2, {"Hello", "see you"});
  // The items of a poll need not be in identifier order: 3 stands before 2 in one case, and 3 must
  // still win. The last case gives identifier 2 a text only after it was claimed without one, and
  // it stays unreported.
  const std::vector<Scenario> scenarios = {
      {"empty at start, then one arrives: it is the baseline; only a later one shows",
       {{{}, "null"},
        {{a}, "null"},
        {{a}, "null"},
        {{a, b}, R"({"app_name":"Mail","title":"Hello","body":"see you","aumid":"mail.desktop"})"},
        {{a, b}, "null"}}},
      {"notifications present at start are never shown",
       {{{a, b}, "null"}, {{a, b}, "null"}, {{a}, "null"}}},
      {"two between polls: only the larger identifier",
       {{{a}, "null"},
        {{a, toast(3, {"three"}), toast(2, {"two"})},
         R"({"app_name":"Mail","title":"three","body":"","aumid":"mail.desktop"})"},
        {{a, toast(2, {"two"})}, "null"}}},
      {"three text elements: title A, body \"B C\"",
       {{{a}, "null"},
        {{toast(5, {"A", "B", "C"})},
         R"({"app_name":"Mail","title":"A","body":"B C","aumid":"mail.desktop"})"}}},
      {"chat client texts: null now and never later",
       {{{a}, "null"},
        {{a, toast(2, {"New message", "from WeChat"})}, "null"},
        {{a, toast(2, {"New message", "from WeChat"})}, "null"},
        {{toast(3, {"微信", "hi"})}, "null"},
        {{toast(4, {"wechat", "lower case is not the client"})},
         R"({"app_name":"Mail","title":"wechat","body":"lower case is not the client","aumid":"mail.desktop"})"}}},
      {"unreadable name and application: the fallbacks",
       {{{a}, "null"},
        {{toast(2, {"T"}, std::nullopt, std::nullopt)},
         R"({"app_name":"系统通知","title":"T","body":"","aumid":""})"}}},
      {"in English, the fallback name is English",
       {{{a}, "null"},
        {{toast(2, {"T"}, std::nullopt, std::nullopt)},
         R"({"app_name":"System notification","title":"T","body":"","aumid":""})"}},
       Language::English},
      {"no text elements: null, and it counts as reported",
       {{{a}, "null"}, {{toast(2, {})}, "null"}, {{toast(2, {"late text"})}, "null"}}},
  };
  for (const auto& s : scenarios) {
    // Shared by the polls of one scenario but fresh for the next, which must take its own
    // baseline.
    NotificationMemory memory;
    for (std::size_t i = 0; i < s.polls.size(); ++i)
      EXPECT_EQ(answer_of(fetch_latest_notification(memory, s.polls[i].store, s.language)),
                s.polls[i].answer)
          << s.name << ", poll " << i;
  }
}

TEST(NotificationListener, OverlappingCallsReportEachNotificationAtMostOnce) {
  constexpr int threads = 8;
  constexpr std::uint32_t notifications = 2000;
  NotificationMemory memory;
  // Taken before the threads start, so that no racing claim is used up as the baseline.
  ASSERT_FALSE(memory.claim(1));  // the baseline
  std::atomic<std::uint32_t> arrived{1};
  // Sized up front and indexed by thread: each poller appends to its own list, so no lock is
  // needed.
  std::vector<std::vector<std::uint32_t>> reported(threads);
  std::vector<std::thread> pollers;
  for (int t = 0; t < threads; ++t) {
    pollers.emplace_back([&, t] {
      for (std::uint32_t i = 0; i < notifications; ++i) {
        std::uint32_t newest = arrived.load();
        // `fetch_add` returns the old value, so adding 1 gives the identifier just posted: 2 on
        // the first round, 2001 on the last.
        if (t == 0) newest = arrived.fetch_add(1) + 1;  // one thread also posts
        if (memory.claim(newest)) reported[t].push_back(newest);
      }
    });
  }
  for (auto& p : pollers) p.join();
  // Indexes run from 0 to 2001, the largest identifier posted; `at` would throw on one beyond
  // that.
  std::vector<int> times(notifications + 2, 0);
  for (const auto& list : reported)
    for (auto id : list) ++times.at(id);
  for (std::size_t id = 0; id < times.size(); ++id) EXPECT_LE(times[id], 1) << "id " << id;
}

TEST(NotificationStore, KeepsTheNewestHundredWithGrowingIdentifiers) {
  NotificationStore store;
  // The 0 passed in is replaced by the store's own numbering, which starts at 1. After 250 items
  // with room for 100, 151 to 250 remain.
  for (int i = 1; i <= 250; ++i) EXPECT_EQ(store.add(toast(0, {std::to_string(i)})), i);
  auto items = store.items();
  ASSERT_EQ(items.size(), 100u);
  EXPECT_EQ(items.front().id, 151u);
  EXPECT_EQ(items.front().texts, std::vector<std::string>{"151"});
  EXPECT_EQ(items.back().id, 250u);
}

}  // namespace
}  // namespace twl
