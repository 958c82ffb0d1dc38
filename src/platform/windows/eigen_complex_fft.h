#pragma once
// The FFT through Eigen's header-only FFT module (its built-in kissfft back end): any length,
// twiddles cached per length inside the Eigen object, which belongs to one thread.
#include <complex>
#include <memory>
#include <vector>

#include "core/complex_fft.h"

namespace twl {

class EigenComplexFft final : public ComplexFft {
 public:
  EigenComplexFft();
  ~EigenComplexFft() override;
  EigenComplexFft(const EigenComplexFft&) = delete;
  EigenComplexFft& operator=(const EigenComplexFft&) = delete;

  void forward(std::span<std::complex<float>> data) override;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::vector<std::complex<float>> output_;  // the transform is out of place
};

}  // namespace twl
