#pragma once
// The transform of core/complex_fft.h in double precision, for tests of the core that need a
// transform but no system's FFT: textbook radix-2 halving down to an odd length, which is summed
// by the definition.
#include <complex>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

#include "core/complex_fft.h"

namespace twl::test_support {

class ReferenceFft final : public ComplexFft {
 public:
  void forward(std::span<std::complex<float>> data) override {
    std::vector<Complex> x(data.begin(), data.end());
    transform(x);
    for (std::size_t l = 0; l < x.size(); ++l) data[l] = std::complex<float>(x[l]);
  }

 private:
  using Complex = std::complex<double>;

  static Complex twiddle(std::size_t k, std::size_t n) {
    return std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n));
  }

  static void transform(std::vector<Complex>& x) {
    const std::size_t n = x.size();
    if (n < 2) return;
    if (n % 2 != 0) {
      std::vector<Complex> out(n);
      for (std::size_t l = 0; l < n; ++l)
        for (std::size_t i = 0; i < n; ++i) out[l] += x[i] * twiddle((i * l) % n, n);
      x = std::move(out);
      return;
    }
    std::vector<Complex> even(n / 2), odd(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) {
      even[i] = x[2 * i];
      odd[i] = x[2 * i + 1];
    }
    transform(even);
    transform(odd);
    for (std::size_t k = 0; k < n / 2; ++k) {
      const Complex t = twiddle(k, n) * odd[k];
      x[k] = even[k] + t;
      x[k + n / 2] = even[k] - t;
    }
  }
};

}  // namespace twl::test_support
