#pragma once
// A forward complex FFT of any length, unnormalised:
// X[l] = sum over i of x[i] * e^(-2 pi j i l / n), with no division by n or its square root.
#include <complex>
#include <span>

namespace twl {

class ComplexFft {
 public:
  virtual ~ComplexFft() = default;
  // Transforms `data` in place. Lengths 0 and 1 leave it as it is. Not thread-safe: one
  // instance per thread.
  virtual void forward(std::span<std::complex<float>> data) = 0;
};

}  // namespace twl
