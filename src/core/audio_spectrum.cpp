/*
 * Turns one buffer of interleaved samples into five band targets and pulls the shared levels
 * towards them. targets() mixes the frames to mono under the window, transforms bins_ in place,
 * keeps the largest magnitude of each band and maps it through target_of(); analyse() passes the
 * result on, or leaves the levels alone when the buffer was skipped. window_ and bins_ are
 * overwritten by later calls, so calls on one analyser must not overlap.
 */
#include "core/audio_spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace twl {
namespace {

// Every constant in single precision, as stored.
constexpr float two_pi = 6.2831855f;
constexpr std::array<float, 5> band_gains{1.2f, 1.1f, 1.5f, 3.0f, 5.0f};
constexpr float min_target = 0.35f;
constexpr float max_target = 0.95f;

// Symmetric Hann window over k points: i * 2 pi first, then divided by k - 1.
void fill_window(std::vector<float>& window, std::size_t k) {
  window.resize(k);
  const float last = static_cast<float>(k - 1);
  for (std::size_t i = 0; i < k; ++i) {
    const float angle = static_cast<float>(i) * two_pi / last;
    window[i] = (1.0f - std::cos(angle)) * 0.5f;
  }
}

// A silent band gives log10(1) = 0 and so the floor, 0.35. A peak of 60 with gain 1.5 gives
// log10(451) = 2.654, hence 0.881.
float target_of(float band_max, float gain) {
  const float v = std::log10(band_max * gain * 5.0f + 1.0f);
  return std::clamp(v * 0.2f + 0.35f, min_target, max_target);
}

}  // namespace

std::size_t spectrum_band_of_bin(std::size_t l, std::size_t k) {
  if (l < k / 32) return 0;
  if (l < k / 16) return 1;
  if (l < k / 8) return 2;
  if (l < k / 4) return 3;
  return 4;
}

std::vector<float> samples_from_s16(std::span<const std::int16_t> samples) {
  std::vector<float> out;
  out.reserve(samples.size());
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32767.0f);
  return out;
}

std::optional<SpectrumLevels::Bars> SpectrumAnalyser::targets(std::span<const float> interleaved,
                                                              std::size_t channels) {
  if (channels == 0 || interleaved.empty()) return std::nullopt;
  // Rounds up: 255 stereo samples make 128 frames, and the lone last sample is still divided by 2.
  const std::size_t k = (interleaved.size() + channels - 1) / channels;
  if (k < spectrum_min_frames) return std::nullopt;

  if (window_.size() != k) fill_window(window_, k);
  bins_.resize(k);
  const float divisor = static_cast<float>(channels);
  for (std::size_t i = 0; i < k; ++i) {
    const auto frame =
        interleaved.subspan(i * channels, std::min(channels, interleaved.size() - i * channels));
    float sum = -0.0f;
    for (float s : frame) sum += s;
    bins_[i] = {sum / divisor * window_[i], 0.0f};
  }

  fft_.forward(bins_);

  std::array<float, 5> maxima{};
  // Bin 0 holds the constant offset, and for real input the upper half mirrors the lower.
  for (std::size_t l = 1; l < k / 2; ++l) {
    const float re = bins_[l].real();
    const float im = bins_[l].imag();
    const float magnitude = std::sqrt(re * re + im * im);
    float& band_max = maxima[spectrum_band_of_bin(l, k)];
    // NaN fails this comparison, so such a bin leaves the maximum as it was.
    if (magnitude > band_max) band_max = magnitude;
  }

  SpectrumLevels::Bars out{};
  for (std::size_t b = 0; b < out.size(); ++b) out[b] = target_of(maxima[b], band_gains[b]);
  return out;
}

void SpectrumAnalyser::analyse(std::span<const float> interleaved, std::size_t channels,
                               SpectrumLevels& levels) {
  if (auto t = targets(interleaved, channels)) levels.approach(*t);
}

}  // namespace twl
