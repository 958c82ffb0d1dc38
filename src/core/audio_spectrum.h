#pragma once
// Five band levels from captured audio. Each buffer on its own: mix to mono, Hann window, FFT,
// the loudest bin of each band, a logarithmic target per band; the targets then pull the shared
// levels 40 % of the way. Pure arithmetic on samples: the capture feeds it, no audio API here.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/complex_fft.h"
#include "core/spectrum_levels.h"

namespace twl {

// Shorter buffers are skipped.
inline constexpr std::size_t spectrum_min_frames = 128;

// The band (0 to 4) of bin `l` of a `k`-point transform, for 1 <= l < k/2: the bounds k/32,
// k/16, k/8 and k/4 rounded down, so at 48 kHz the edges lie at 1.5, 3, 6 and 12 kHz whatever
// the length.
std::size_t spectrum_band_of_bin(std::size_t l, std::size_t k);

// Signed 16-bit samples as floats: s / 32767 (so -32768 lands slightly below -1).
std::vector<float> samples_from_s16(std::span<const std::int16_t> samples);

class SpectrumAnalyser {
 public:
  // `fft` must outlive the analyser; both belong to the one thread that delivers buffers.
  explicit SpectrumAnalyser(ComplexFft& fft) : fft_(fft) {}

  // The five targets (0.35 to 0.95) of one buffer of interleaved samples, or nothing when it
  // holds fewer than 128 frames or `channels` is 0. The last frame may be short.
  std::optional<SpectrumLevels::Bars> targets(std::span<const float> interleaved,
                                              std::size_t channels);

  // Targets of one buffer, then one smoothing step of `levels` (its lock is held only for that
  // step, never during the transform).
  void analyse(std::span<const float> interleaved, std::size_t channels, SpectrumLevels& levels);

 private:
  ComplexFft& fft_;
  // Working data reused between buffers; the window is kept for the last length.
  std::vector<float> window_;
  std::vector<std::complex<float>> bins_;
};

}  // namespace twl
