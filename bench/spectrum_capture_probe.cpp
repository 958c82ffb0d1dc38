// The host's capture and analysis alone, for measuring their CPU share: the program's audio
// capture thread (default sink's monitor, analysis on delivery) until SIGINT or SIGTERM. Each
// SIGUSR1, and the end, write the number of buffers analysed so far and the five levels.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "core/audio_spectrum.h"
#include "platform/linux/fftw_complex_fft.h"
#include "platform/linux/pulse_loopback_capture.h"

int main() {
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  sigaddset(&quit, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);  // before any thread, so only sigwait sees them

  twl::SpectrumLevels levels;
  std::atomic<long> buffers{0};
  auto report = [&] {
    auto bars = levels.get();
    std::printf("buffers %ld levels %.3f %.3f %.3f %.3f %.3f\n", buffers.load(), bars[0], bars[1],
                bars[2], bars[3], bars[4]);
    std::fflush(stdout);
  };
  twl::PulseLoopbackCapture capture;
  std::thread capturing([&] {
    twl::FftwComplexFft fft;
    twl::SpectrumAnalyser analyser(fft);
    auto delivered = [&](std::span<const float> samples, std::size_t channels) {
      analyser.analyse(samples, channels, levels);
      ++buffers;
    };
    (void)capture.run(delivered, [](const twl::Error& error) {
      std::fprintf(stderr, "Audio capture error: %s\n", error.message.c_str());
    });
  });
  int signal = 0;
  while (sigwait(&quit, &signal) == 0 && signal == SIGUSR1) report();
  capture.stop();
  capturing.join();
  report();
  return 0;
}
