#include "platform/windows/eigen_complex_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace twl {
namespace {

// A complex tone of `cycles` whole periods puts all of its energy, n unnormalised, in that one
// bin, whatever the length: power of two, odd, prime or tiny.
TEST(EigenComplexFft, APureToneLandsInItsBinUnnormalised) {
  auto fft = std::make_unique<EigenComplexFft>();
  for (std::size_t n : {128, 481, 127, 1021, 480, 2, 6}) {
    const std::size_t cycles = n / 5;
    std::vector<std::complex<float>> x(n);
    for (std::size_t i = 0; i < n; ++i) {
      double angle = 2 * std::numbers::pi * static_cast<double>((cycles * i) % n) / n;
      x[i] = std::complex<float>(std::polar(1.0, angle));
    }
    fft->forward(x);
    for (std::size_t l = 0; l < n; ++l) {
      ASSERT_NEAR(std::abs(x[l]), l == cycles ? static_cast<float>(n) : 0.0f, 2e-3f * n)
          << "n " << n << " bin " << l;
    }
  }
}

TEST(EigenComplexFft, LengthsZeroAndOneAreLeftAsTheyAre) {
  auto fft = std::make_unique<EigenComplexFft>();
  std::vector<std::complex<float>> one{{0.5f, -2.0f}};
  fft->forward(one);
  EXPECT_EQ(one[0], std::complex<float>(0.5f, -2.0f));
  std::vector<std::complex<float>> none;
  fft->forward(none);
}

}  // namespace
}  // namespace twl
