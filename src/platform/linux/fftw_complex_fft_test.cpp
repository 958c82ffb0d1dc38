/*
 * Compares forward transforms with a reference that sums the definition directly in double
 * precision, then checks that the memory alignment of the array does not alter the result. Both
 * tests transform in place and feed on a fixed formula rather than random data, so a failure can
 * be repeated.
 */
#include "platform/linux/fftw_complex_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace twl {
namespace {

using Complex = std::complex<float>;

std::vector<Complex> direct_dft(const std::vector<Complex>& x) {
  const std::size_t n = x.size();
  std::vector<Complex> out(n);
  for (std::size_t l = 0; l < n; ++l) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < n; ++i) {
      // Reducing i * l modulo n keeps the angle within one turn, where the double loses least: for
      // n = 1021 and i = l = 1020 the product 1040400 becomes 1.
      const double angle = -2 * std::numbers::pi * static_cast<double>((i * l) % n) / n;
      sum += std::complex<double>(x[i]) * std::polar(1.0, angle);
    }
    out[l] = Complex(sum);
  }
  return out;
}

std::vector<Complex> some_signal(std::size_t n) {
  std::vector<Complex> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = {static_cast<float>(std::sin(0.37 * i) + 0.25 * std::cos(1.9 * i)),
            static_cast<float>(0.1 * std::sin(3.1 * i))};
  }
  return x;
}

TEST(FftwComplexFft, MatchesTheDirectTransformUnnormalisedAtAnyLength) {
  FftwComplexFft fft;
  // Powers of two, odd and prime lengths, and lengths again after their plan was dropped.
  for (std::size_t n : {128, 441, 480, 127, 1021, 128, 2, 1024, 6, 7, 441}) {
    auto x = some_signal(n);
    auto expected = direct_dft(x);
    fft.forward(x);
    for (std::size_t l = 0; l < n; ++l) {
      ASSERT_NEAR(x[l].real(), expected[l].real(), 2e-3) << "n " << n << " bin " << l;
      ASSERT_NEAR(x[l].imag(), expected[l].imag(), 2e-3) << "n " << n << " bin " << l;
    }
  }
}

TEST(FftwComplexFft, AnArrayAlignedUnlikeThePlanGivesTheSameResult) {
  FftwComplexFft fft;
  auto aligned = some_signal(480);
  std::vector<Complex> storage(481);
  // The view starts one float into the storage, halfway through a complex value, so the 481st
  // element supplies the room for the last half.
  std::span<Complex> shifted(
      reinterpret_cast<Complex*>(reinterpret_cast<float*>(storage.data()) + 1), 480);
  std::copy(aligned.begin(), aligned.end(), shifted.begin());
  fft.forward(aligned);
  fft.forward(shifted);
  for (std::size_t l = 0; l < 480; ++l) EXPECT_EQ(shifted[l], aligned[l]) << l;
}

}  // namespace
}  // namespace twl
