#include "app/background_threads.h"

#include <cstdio>

#include "app/power_volume_watcher.h"
#include "core/audio_spectrum.h"

namespace twl {

Result<void> start_audio_capture_thread(Host& host) {
  // The capture thread is also the one that delivers buffers: the analysis runs on it, with its
  // own FFT plans. Capture and host both last until the process ends.
  bool started = spawn_detached([&host] {
    auto fft = host.spectrum_backends.make_fft();
    SpectrumAnalyser analyser(*fft);
    auto analyse = [&](std::span<const float> samples, std::size_t channels) {
      analyser.analyse(samples, channels, host.spectrum);
    };
    // Told as they happen; capture that cannot be set up at all ends quietly (no device).
    auto report = [](const Error& error) {
      std::fprintf(stderr, "Audio capture error: %s\n", error.message.c_str());
    };
    (void)host.spectrum_backends.make_capture()->run(analyse, report);
  });
  if (!started) return Error{"could not start the audio capture thread"};
  return {};
}

Result<void> start_power_volume_watcher_thread(Host& host) {
  // The host outlives the thread: both last until the process ends.
  bool started = spawn_detached([&host] {
    run_power_volume_watcher(
        *host.monitors.power_source, *host.monitors.master_volume, host.events, watcher_period,
        [] { return true; }, [&host] { return host.language.current(); });
  });
  if (!started) return Error{"could not start the power and volume watcher thread"};
  return {};
}

Result<void> start_notification_monitor_thread(Host& host,
                                               std::chrono::milliseconds wait_for_first_attempt) {
  bool started = start_system_notification_monitor(host.notifications, wait_for_first_attempt);
  if (!started) return Error{"could not start the notification monitor thread"};
  return {};
}

}  // namespace twl
