#pragma once
// The FFT through FFTW's single-precision library. A plan is made once per length and reused;
// the last few lengths keep their plans.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/complex_fft.h"

namespace twl {

class FftwComplexFft final : public ComplexFft {
 public:
  FftwComplexFft();
  ~FftwComplexFft() override;
  FftwComplexFft(const FftwComplexFft&) = delete;
  FftwComplexFft& operator=(const FftwComplexFft&) = delete;

  void forward(std::span<std::complex<float>> data) override;

  // How many lengths keep a plan at once.
  static constexpr std::size_t kept_plans = 4;

 private:
  struct Plan;
  Plan& plan_for(std::size_t n);

  std::vector<std::unique_ptr<Plan>> plans_;  // most recently used last
};

}  // namespace twl
