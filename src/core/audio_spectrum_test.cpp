/*
 * Checks the analyser from raw samples to smoothed levels, with a reference transform in place of
 * a production one. Synthetic cosines are placed on chosen bins, so the band that should react and
 * its target can be worked out by hand. Some tests look at targets() alone, others call analyse()
 * repeatedly and watch the levels move, rest or stay in range.
 */
#include "core/audio_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "support/reference_fft.h"

namespace twl {
namespace {

using Bars = SpectrumLevels::Bars;
// What silence gives: log10(0 + 1) is 0, which leaves the bare 0.35, so the tests can compare for
// exact equality.
constexpr Bars at_rest{0.35f, 0.35f, 0.35f, 0.35f, 0.35f};

// `frames` frames of a cosine at `cycles` periods per buffer, the same on every channel.
std::vector<float> tone(std::size_t frames, std::size_t channels, double cycles, double amplitude) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames; ++i) {
    // A whole number of cycles per buffer puts the tone on the bin of that number: 40 cycles in
    // 480 frames peak at bin 40.
    const double phase = 2 * std::numbers::pi * cycles * static_cast<double>(i) / frames;
    for (std::size_t c = 0; c < channels; ++c) {
      out.push_back(static_cast<float>(amplitude * std::cos(phase)));
    }
  }
  return out;
}

// The framework builds a new fixture for each test, so no test sees levels or a kept window from
// another.
class Analysis : public ::testing::Test {
 protected:
  test_support::ReferenceFft fft;
  SpectrumAnalyser analyser{fft};
  SpectrumLevels levels;
};

TEST(SpectrumBands, BinsSplitAtTheRoundedDownFractionsOfTheLength) {
  struct Case {
    std::size_t k;
    std::vector<std::size_t> first_bins;  // first bin of bands 0 to 4, then k/2 (unused)
  };
  for (const Case& c :
       {Case{128, {1, 4, 8, 16, 32, 64}}, Case{480, {1, 15, 30, 60, 120, 240}},  // 10 ms at 48 kHz
        Case{441, {1, 13, 27, 55, 110, 220}}}) {  // 10 ms at 44.1 kHz
    // For k = 441, 441 / 32 is 13.78 and rounds down to 13, so bin 13 already opens band 1. Bin 0
    // is left out because the analyser never asks for it.
    for (std::size_t band = 0; band < 5; ++band) {
      for (std::size_t l = c.first_bins[band]; l < c.first_bins[band + 1]; ++l) {
        EXPECT_EQ(spectrum_band_of_bin(l, c.k), band) << "k " << c.k << " bin " << l;
      }
    }
  }
}

TEST_F(Analysis, BuffersBelow128FramesAreSkipped) {
  struct Case {
    const char* name;
    std::size_t samples;
    std::size_t channels;
    bool analysed;
  };
  for (const Case& c :
       {Case{"empty", 0, 2, false}, Case{"127 stereo frames", 254, 2, false},
        Case{"128 stereo frames", 256, 2, true},
        Case{"127 frames and a short last one", 255, 2, true},
        Case{"128 mono frames", 128, 1, true}, Case{"no channels", 256, 0, false}}) {
    std::vector<float> samples(c.samples, 0.5f);
    EXPECT_EQ(analyser.targets(samples, c.channels).has_value(), c.analysed) << c.name;
  }
  // One frame too short: however loud the tone, five calls must not move the levels at all.
  auto loud = tone(127, 2, 11, 1.0);
  for (int i = 0; i < 5; ++i) analyser.analyse(loud, 2, levels);
  EXPECT_EQ(levels.get(), at_rest);
}

TEST_F(Analysis, AQuietToneLiftsItsOwnBandByItsGain) {
  // A tone of amplitude 0.01 on a bin: the windowed, unnormalised transform peaks at about
  // 0.3175 (0.01 x k / 4); each band's gain then decides its target.
  struct Case {
    double bin;
    std::size_t band;
    float target;
  };
  // For bin 5 the sum is 0.3175 x 1.1 x 5 + 1 = 2.746; its log10, 0.4387, times 0.2 plus 0.35
  // gives about 0.4377. Each tone has a bin of its own band on either side, because the Hann
  // window spreads a peak onto both neighbours.
  for (const Case& c : {Case{2, 0, 0.44266f}, Case{5, 1, 0.43775f}, Case{11, 2, 0.45582f},
                        Case{23, 3, 0.50212f}, Case{47, 4, 0.54024f}}) {
    auto t = analyser.targets(tone(128, 1, c.bin, 0.01), 1);
    ASSERT_TRUE(t);
    for (std::size_t b = 0; b < 5; ++b) {
      if (b == c.band) {
        EXPECT_NEAR((*t)[b], c.target, 2e-5) << "bin " << c.bin;
      } else {
        // Not exactly 0.35, since the symmetric window lets a trace of the tone reach the other
        // bands.
        EXPECT_LT((*t)[b], 0.351f) << "bin " << c.bin << " band " << b;
      }
    }
  }
}

TEST_F(Analysis, OppositeStereoChannelsAreSilence) {
  std::vector<float> samples;
  for (float s : tone(480, 1, 40, 0.8)) {
    samples.push_back(s);
    samples.push_back(-s);
  }
  // Each pair sums to exactly zero, so every bin is zero and the result can be compared exactly.
  EXPECT_EQ(analyser.targets(samples, 2), at_rest);
}

TEST_F(Analysis, ALoudToneInBandTwoMovesOnlyBandTwo40PercentOfTheWayPerBuffer) {
  // 4 kHz at 48 kHz in 10 ms buffers, amplitude 0.5: band 2 peaks at about 60 (0.5 x 480 / 4).
  auto buffer = tone(480, 2, 40, 0.5);
  // Bin 40 lies in band 2, which covers bins 30 to 59 for k = 480. The target is log10(60 x 1.5 x
  // 5 + 1) x 0.2 + 0.35, about 0.8808.
  auto t = analyser.targets(buffer, 2);
  ASSERT_TRUE(t);
  EXPECT_NEAR((*t)[2], 0.8808f, 1e-3f);
  float before = levels.get()[2];
  for (int i = 0; i < 6; ++i) {
    analyser.analyse(buffer, 2, levels);
    auto bars = levels.get();
    // The first buffer moves the bar from 0.35 by 0.4 x 0.5308 to about 0.562; each later step is
    // measured from the level before it.
    EXPECT_NEAR(bars[2] - before, 0.4f * ((*t)[2] - before), 1e-6f) << "buffer " << i;
    for (std::size_t b : {0u, 4u}) EXPECT_LT(bars[b], 0.37f) << "band " << b;
    before = bars[2];
  }
  // Silence pulls back, leaving 60 % of the distance each buffer.
  std::vector<float> silence(960, 0.0f);
  analyser.analyse(silence, 2, levels);
  EXPECT_NEAR(levels.get()[2] - 0.35f, 0.6f * (before - 0.35f), 1e-6f);
  // and in the end lands exactly at rest, where the push rule knows bars are resting.
  for (int i = 0; i < 40; ++i) analyser.analyse(silence, 2, levels);
  EXPECT_EQ(levels.get(), at_rest);
}

TEST_F(Analysis, LevelsNeverLeaveTheirRange) {
  const float huge = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Two huge samples already overflow to infinity in the mono sum. Infinite magnitudes are clamped
  // to 0.95, while NaN never replaces a maximum and so ends at 0.35. The frame counts differ too,
  // from 128 to 4096, so the window is rebuilt along the way.
  std::vector<std::vector<float>> buffers = {
      std::vector<float>(512, huge), tone(4096, 2, 300, 1e30),      std::vector<float>(256, inf),
      std::vector<float>(256, nan),  std::vector<float>(256, 0.0f), tone(256, 2, 60, 1.0)};
  for (int round = 0; round < 40; ++round) {
    for (const auto& b : buffers) {
      if (auto t = analyser.targets(b, 2)) {
        for (float v : *t) EXPECT_TRUE(v >= 0.35f && v <= 0.95f) << v;
      }
      analyser.analyse(b, 2, levels);
      for (float v : levels.get()) ASSERT_TRUE(v >= 0.35f && v <= 0.95f) << v;
    }
  }
}

TEST_F(Analysis, SixChannelsAreAveraged) {
  // Each frame's six samples average to the mono tone, whatever their spread.
  auto mono = tone(480, 1, 100, 0.3);
  std::vector<float> six;
  // The offsets cancel in pairs, so only float rounding separates the mix from the mono tone.
  const float offsets[] = {0.5f, -0.5f, 0.25f, -0.25f, 0.1f, -0.1f};
  for (float s : mono) {
    for (float o : offsets) six.push_back(s + o);
  }
  auto expected = analyser.targets(mono, 1);
  auto mixed = analyser.targets(six, 6);
  ASSERT_TRUE(expected && mixed);
  for (std::size_t b = 0; b < 5; ++b) EXPECT_NEAR((*mixed)[b], (*expected)[b], 1e-4f);
}

TEST(SpectrumSamples, SixteenBitSamplesAreDividedBy32767) {
  const std::vector<std::int16_t> in{32767, 0, -32767, -32768, 16384};
  auto out = samples_from_s16(in);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], -1.0f);
  // The negative range has one step more than the positive, and the conversion does not clamp it.
  EXPECT_LT(out[3], -1.0f);
  EXPECT_EQ(out[4], 16384.0f / 32767.0f);
}

}  // namespace
}  // namespace twl
