/*
 * Transforms into a member buffer and copies the result back, so callers see an in-place
 * transform.
 */
#include "platform/windows/eigen_complex_fft.h"

#include <algorithm>
#include <climits>
#include <unsupported/Eigen/FFT>

namespace twl {

struct EigenComplexFft::Engine {
  Eigen::FFT<float> fft;
};

EigenComplexFft::EigenComplexFft() : engine_(std::make_unique<Engine>()) {}
// Defined here, where Engine is complete, as unique_ptr needs to delete it.
EigenComplexFft::~EigenComplexFft() = default;

void EigenComplexFft::forward(std::span<std::complex<float>> data) {
  const std::size_t n = data.size();
  // Eigen takes the length as an int; lengths 0 and 1 transform to themselves.
  if (n < 2 || n > static_cast<std::size_t>(INT_MAX)) return;
  output_.resize(n);
  // Eigen's forward transform is unnormalised by default, as the interface asks.
  engine_->fft.fwd(output_.data(), data.data(), static_cast<int>(n));
  std::copy(output_.begin(), output_.end(), data.begin());
}

}  // namespace twl
