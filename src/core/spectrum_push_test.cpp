/*
 * Feeds timed levels to the rule that decides when the page is sent new bars, and checks each
 * answer. The times are made up, so nothing waits, and the offers run in order because each answer
 * depends on the levels and time last sent. A refused offer changes neither, which lets small
 * moves add up.
 */
#include "core/spectrum_push.h"

#include <gtest/gtest.h>

#include <vector>

namespace twl {
namespace {

using Bars = SpectrumLevels::Bars;
using Clock = SpectrumPushRule::Clock;
using std::chrono::milliseconds;

// Must equal the rest level exactly, since the rule compares bars with it without a tolerance.
constexpr Bars bars_at_rest{0.35f, 0.35f, 0.35f, 0.35f, 0.35f};

struct Offer {
  // Milliseconds from the start of the case, not from the offer before.
  int at_ms;
  Bars levels;
  bool sent;
};

struct Case {
  const char* name;
  // With 0.35 sent, 0.37 is 0.02 away and refused, while 0.38 is 0.03 away and passes the step of
  // 0.025.
  std::vector<Offer> offers;
};

// Every case starts after a reset; each offer says whether it is sent.
const Case cases[] = {
    {"the first levels go at once, even at rest", {{0, bars_at_rest, true}}},
    {"levels that stand still send nothing",
     {{0, bars_at_rest, true}, {50, bars_at_rest, false}, {500, bars_at_rest, false}}},
    {"one bar moving by a drawn step is sent",
     {{0, bars_at_rest, true}, {50, {0.35f, 0.35f, 0.375f, 0.35f, 0.35f}, true}}},
    {"a move under a step is not, however long it waits",
     {{0, bars_at_rest, true},
      {50, {0.37f, 0.33f, 0.36f, 0.35f, 0.35f}, false},
      {5000, {0.37f, 0.33f, 0.36f, 0.35f, 0.35f}, false}}},
    {"small moves add up against the levels last sent",
     {{0, bars_at_rest, true},
      {50, {0.36f, 0.35f, 0.35f, 0.35f, 0.35f}, false},
      {100, {0.37f, 0.35f, 0.35f, 0.35f, 0.35f}, false},
      {150, {0.38f, 0.35f, 0.35f, 0.35f, 0.35f}, true}}},
    {"bars coming to rest get there, even by less than a step",
     {{0, {0.37f, 0.36f, 0.35f, 0.35f, 0.35f}, true},
      {50, bars_at_rest, true},
      {100, bars_at_rest, false}}},
    {"a fall counts as a move",
     {{0, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, true}, {50, {0.9f, 0.9f, 0.9f, 0.9f, 0.8f}, true}}},
    {"a move within the period waits for the period",
     {{0, bars_at_rest, true},
      {20, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, false},
      {49, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, false},
      {50, {0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, true},
      {99, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, false}}},
};

TEST(SpectrumPush, SendsOnlyDrawnMovesAtMostEveryPeriod) {
  const Clock::time_point start{};
  for (const Case& c : cases) {
    // A fresh rule has sent nothing, so no case inherits another's levels.
    SpectrumPushRule rule;
    for (const Offer& offer : c.offers)
      EXPECT_EQ(rule.take(offer.levels, start + milliseconds(offer.at_ms)), offer.sent)
          << c.name << ", at " << offer.at_ms << " ms";
  }
}

TEST(SpectrumPush, AResetSendsTheNextLevelsAtOnce) {
  SpectrumPushRule rule;
  const Clock::time_point start{};
  ASSERT_TRUE(rule.take(bars_at_rest, start));
  rule.reset();
  // Shown again at once with the same bars: the page put its own at rest meanwhile.
  EXPECT_TRUE(rule.take(bars_at_rest, start + milliseconds(1)));
  // The reset counts for one send only: 99 ms later the period is over, but the bars have not
  // changed.
  EXPECT_FALSE(rule.take(bars_at_rest, start + milliseconds(100)));
}

}  // namespace
}  // namespace twl
