#include "app/spectrum_pusher.h"

#include <system_error>

#include "core/event_names.h"
#include "core/protocol.h"

namespace twl {

SpectrumPusher::~SpectrumPusher() {
  stop();
}

void SpectrumPusher::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SpectrumPusher::set_shown(bool shown) {
  {
    std::lock_guard lock(mutex_);
    shown_ = shown;
    if (shown) ++shows_;
    // Without a thread the bars are not sent: the page keeps them at rest, as with no capture.
    if (shown && !stopping_ && !thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
      }
    }
  }
  changed_.notify_all();
}

void SpectrumPusher::run() {
  SpectrumPushRule rule;
  unsigned long long shows_seen = 0;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!shown_) {
      changed_.wait(lock, [this] { return shown_ || stopping_; });
      continue;
    }
    // Each time the bars show, the page starts from its resting bars: send what they are now.
    if (shows_ != shows_seen) {
      shows_seen = shows_;
      rule.reset();
    }
    SpectrumLevels::Bars bars = levels_.get();
    if (rule.take(bars, SpectrumPushRule::Clock::now())) {
      Json payload = Json::array();
      for (float level : bars) payload.push_back(json_f32(level));
      lock.unlock();
      events_.emit(event_names::audio_spectrum, payload);
      lock.lock();
    }
    // Hidden again or stopping: at once, not at the end of the period.
    changed_.wait_for(lock, spectrum_push_period, [this] { return !shown_ || stopping_; });
  }
}

}  // namespace twl
