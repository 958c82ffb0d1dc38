// Analysing one captured stereo buffer (mix, window, FFT, bands, one smoothing step) against
// its budget: 1 % of the buffer's period at 48 kHz. "percent_of_period" is the time of one
// analysis (CPU time) as a percentage of the period; the budget is 1. Google Benchmark prints
// it with the "s" of an inverted rate: 0.024s there means 0.024 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/audio_spectrum.h"
#include "platform/linux/fftw_complex_fft.h"

namespace twl {
namespace {

void BM_AnalyseStereoBuffer(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::vector<float> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / 48000.0f;
    const float s =
        0.4f * std::sin(6.2831855f * 440.0f * t) + 0.2f * std::sin(6.2831855f * 5000.0f * t);
    samples.push_back(s);
    samples.push_back(0.8f * s);
  }
  FftwComplexFft fft;
  SpectrumAnalyser analyser(fft);
  SpectrumLevels levels;
  analyser.analyse(samples, 2, levels);  // plans its length once, as the first buffer does
  for (auto _ : state) {
    analyser.analyse(samples, 2, levels);
    benchmark::ClobberMemory();
  }
  const double period_s = static_cast<double>(frames) / 48000.0;
  state.counters["percent_of_period"] = benchmark::Counter(
      period_s / 100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["budget_us"] = period_s * 0.01 * 1e6;
}
BENCHMARK(BM_AnalyseStereoBuffer)->Arg(480)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twl
