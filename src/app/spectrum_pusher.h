#pragma once
// Sends the island the spectrum bars as a host event while it shows them, on a thread of its
// own that samples the levels the capture thread writes; nothing runs while the bars are hidden.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/event_emitter.h"
#include "core/spectrum_levels.h"
#include "core/spectrum_push.h"

namespace twl {

class SpectrumPusher {
 public:
  SpectrumPusher(const SpectrumLevels& levels, EventEmitter& events)
      : levels_(levels), events_(events) {}
  ~SpectrumPusher();
  // Ends the thread, if one was started; nothing is sent after.
  void stop();
  SpectrumPusher(const SpectrumPusher&) = delete;
  SpectrumPusher& operator=(const SpectrumPusher&) = delete;

  // The page shows the bars or stopped showing them. The thread starts the first time they show.
  void set_shown(bool shown);

 private:
  void run();

  const SpectrumLevels& levels_;
  EventEmitter& events_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool shown_ = false;
  unsigned long long shows_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace twl
