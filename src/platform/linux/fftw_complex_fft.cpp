#include "platform/linux/fftw_complex_fft.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

namespace twl {
namespace {

static_assert(sizeof(std::complex<float>) == sizeof(fftwf_complex));

// FFTW's planner is shared by the whole process and not thread-safe; executing a plan is.
std::mutex& planner_mutex() {
  static auto* mutex = new std::mutex;  // never destroyed: threads may plan during exit
  return *mutex;
}

fftwf_complex* as_fftw(std::complex<float>* data) {
  return reinterpret_cast<fftwf_complex*>(data);
}

}  // namespace

// Made and destroyed only under the planner mutex.
struct FftwComplexFft::Plan {
  explicit Plan(std::size_t length) : n(length), buffer(fftwf_alloc_complex(length)) {
    // ESTIMATE plans at once without touching the array.
    if (buffer) {
      plan = fftwf_plan_dft_1d(static_cast<int>(n), buffer, buffer, FFTW_FORWARD, FFTW_ESTIMATE);
    }
  }
  ~Plan() {
    if (plan) fftwf_destroy_plan(plan);
    fftwf_free(buffer);
  }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  std::size_t n;
  fftwf_complex* buffer;  // the aligned array the plan was made on
  fftwf_plan plan = nullptr;
};

FftwComplexFft::FftwComplexFft() = default;

FftwComplexFft::~FftwComplexFft() {
  std::lock_guard lock(planner_mutex());
  plans_.clear();
}

FftwComplexFft::Plan& FftwComplexFft::plan_for(std::size_t n) {
  auto found = std::find_if(plans_.begin(), plans_.end(), [n](const auto& p) { return p->n == n; });
  if (found != plans_.end()) {
    std::rotate(found, found + 1, plans_.end());
    return *plans_.back();
  }
  std::lock_guard lock(planner_mutex());
  if (plans_.size() >= kept_plans) plans_.erase(plans_.begin());
  plans_.push_back(std::make_unique<Plan>(n));
  return *plans_.back();
}

void FftwComplexFft::forward(std::span<std::complex<float>> data) {
  const std::size_t n = data.size();
  if (n < 2 || n > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
  Plan& p = plan_for(n);
  if (!p.plan) return;
  // A plan runs on another array only when that array is aligned like the one it was made on;
  // otherwise the data goes through the plan's own array.
  if (fftwf_alignment_of(reinterpret_cast<float*>(data.data())) ==
      fftwf_alignment_of(reinterpret_cast<float*>(p.buffer))) {
    fftwf_execute_dft(p.plan, as_fftw(data.data()), as_fftw(data.data()));
    return;
  }
  std::memcpy(p.buffer, data.data(), n * sizeof(fftwf_complex));
  fftwf_execute(p.plan);
  std::memcpy(static_cast<void*>(data.data()), p.buffer, n * sizeof(fftwf_complex));
}

}  // namespace twl
