#pragma once
// The platform's FFT (the transform itself is described in core/complex_fft.h).
#include <memory>

#include "core/complex_fft.h"

namespace twl {

std::unique_ptr<ComplexFft> make_complex_fft();

}  // namespace twl
