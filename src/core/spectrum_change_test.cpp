/*
 * Checks how spectrum levels become whole drawn steps and how a caller waits until a bar changes
 * step. The conversion is tried both on float levels and on the JSON a page answers with. The
 * waiting test feeds the wait scripted reads and a sleep that only counts, so no real time passes.
 */
#include "core/spectrum_change.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace twl {
namespace {

using std::chrono::milliseconds;

TEST(SpectrumChange, BarsInStepsBothWays) {
  // Levels are counted in steps of 1/40: 0.6123 x 40 = 24.49 gives 24, and 0.3624 x 40 = 14.496
  // gives 14.
  EXPECT_EQ(drawn_bars(SpectrumLevels::Bars{0.35f, 0.95f, 0.6123f, 0.5f, 0.3624f}),
            (DrawnBars{14, 38, 24, 20, 14}));
  EXPECT_EQ(drawn_levels(DrawnBars{14, 38, 24, 20, -1}), Json::parse("[0.35,0.95,0.6,0.5,null]"));
  // The page's answer: its own drawn levels read back; anything odd is no step.
  EXPECT_EQ(drawn_bars(Json::parse("[0.35,0.95,0.6,0.5,0.35]")), (DrawnBars{14, 38, 24, 20, 14}));
  EXPECT_EQ(drawn_bars(Json::parse("[0.35,\"x\",null,7,-1]")), (DrawnBars{14, -1, -1, -1, -1}));
  EXPECT_EQ(drawn_bars(Json::parse("{}")), (DrawnBars{-1, -1, -1, -1, -1}));
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(drawn_bars(SpectrumLevels::Bars{nan, 0.35f, 0.35f, 0.35f, 0.35f})[0], -1);
}

TEST(SpectrumChange, AnswersOnTheFirstReadThatMovesABarOrAtTheLimit) {
  struct Case {
    const char* what;
    std::vector<SpectrumLevels::Bars> reads;  // the last one repeats
    int expected_sleeps;
    int expected_first_bar;
  };
  const SpectrumLevels::Bars rest{0.35f, 0.35f, 0.35f, 0.35f, 0.35f};
  // Every bar here still rounds to step 14: 0.355 x 40 = 14.2 and 0.349 x 40 = 13.96, so this read
  // must not end the wait.
  const SpectrumLevels::Bars jitter{0.355f, 0.349f, 0.35f, 0.351f, 0.35f};
  const SpectrumLevels::Bars moved{0.6f, 0.35f, 0.35f, 0.35f, 0.35f};
  const Case cases[] = {
      {"already different: at once", {moved}, 0, 24},
      {"moves on the third read", {rest, jitter, moved}, 2, 24},
      {"never moves: at the limit", {rest, jitter}, 20, 14},
  };
  for (const Case& c : cases) {
    std::size_t read = 0;
    int sleeps = 0;
    DrawnBars answer =
        wait_for_spectrum_change([&] { return c.reads[std::min(read++, c.reads.size() - 1)]; },
                                 drawn_bars(rest), milliseconds(50), milliseconds(1000),
                                 [&](milliseconds ms) {
                                   EXPECT_EQ(ms, milliseconds(50));
                                   ++sleeps;
                                 });
    // Two sleeps separate three reads; a wait that sees no change sleeps 1000 / 50 = 20 times.
    EXPECT_EQ(sleeps, c.expected_sleeps) << c.what;
    EXPECT_EQ(answer[0], c.expected_first_bar) << c.what;
  }
}

}  // namespace
}  // namespace twl
