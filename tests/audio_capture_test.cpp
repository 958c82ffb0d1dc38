// Loopback capture and the spectrum against a real sound server. Run by audio_capture_test.sh,
// which starts a private PulseAudio daemon with the null sink "test_sink" (the server's default
// sample format: 44.1 kHz stereo) as its default sink.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "app/background_threads.h"
#include "app/host.h"
#include "platform/linux/fftw_complex_fft.h"
#include "platform/linux/pulse_loopback_capture.h"
#include "support/test_backends.h"

namespace twl {
namespace {

using namespace std::chrono_literals;
using Bars = SpectrumLevels::Bars;

void pactl(const std::string& args) {
  ASSERT_EQ(std::system(("pactl " + args + " >/dev/null").c_str()), 0) << args;
}

std::string pactl_output(const std::string& args) {
  std::string text;
  if (FILE* out = ::popen(("pactl " + args).c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, out)) text = line;
    ::pclose(out);
  }
  return text.substr(0, text.find('\n'));
}

// A sine tone played into `sink` for `seconds`; waits for it to end when it goes out of scope.
class Tone {
 public:
  Tone(const std::string& sink, int hz, double seconds) {
    const std::string command =
        "sox -q -n -t raw -r 48000 -e floating-point -b 32 -c 1 - synth " +
        std::to_string(seconds) + " sine " + std::to_string(hz) +
        " vol 0.5 | pacat --format=float32le --rate=48000 --channels=1 --device=" + sink;
    playing_ = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
  }
  ~Tone() { playing_.wait(); }

 private:
  std::future<int> playing_;
};

// The program's own capture thread and command, on one host that lives until the process ends.
class SpectrumCapture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program's capture and transform on the sound server the environment names.
    static const auto* system = new test_support::FixtureSystem;
    SystemBackends backends = system->backends();
    backends.spectrum = {[] { return std::make_unique<PulseLoopbackCapture>(); },
                         [] { return std::make_unique<FftwComplexFft>(); }};
    host = new Host(std::move(backends));
    dispatcher = new Dispatcher(make_command_table(*host), host->runtime);
    Result<void> started = start_audio_capture_thread(*host);
    ASSERT_TRUE(started.ok()) << describe(started);
  }

  static Bars spectrum() {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    dispatcher->dispatch("get_audio_spectrum", Json::object(), CallContext{},
                         [&](const Answer& a) { answered.set_value(a); });
    Answer a = answer.get();
    Bars bars{};
    EXPECT_TRUE(a.ok);
    for (std::size_t b = 0; b < bars.size() && b < a.value.size(); ++b) {
      bars[b] = a.value[b].get<float>();
    }
    return bars;
  }

  // Polls the command until `band` passes `level`, for at most `limit`; the last answer.
  static Bars wait_for_band(std::size_t band, float level,
                            std::chrono::milliseconds limit = 4000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    Bars bars = spectrum();
    while (bars[band] <= level && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(50ms);
      bars = spectrum();
    }
    return bars;
  }

  static inline Host* host = nullptr;
  static inline Dispatcher* dispatcher = nullptr;
};

TEST_F(SpectrumCapture, ATonePlayedIntoTheDefaultSinkLiftsItsBand) {
  std::this_thread::sleep_for(300ms);  // the stream starts on the sink's silence
  for (float v : spectrum()) EXPECT_NEAR(v, 0.35f, 1e-3f);

  // 4 kHz lies in band 2 at 44.1 kHz (2756 to 5512 Hz).
  Tone tone("test_sink", 4000, 1.5);
  auto bars = wait_for_band(2, 0.6f);
  EXPECT_GT(bars[2], 0.6f);
  EXPECT_LT(bars[0], 0.45f);
  EXPECT_LT(bars[4], 0.45f);
}

TEST_F(SpectrumCapture, ANewDefaultSinkIsFollowedInItsOwnFormat) {
  // Six channels at 48 kHz; 9 kHz lies in band 3 there (6 to 12 kHz).
  const std::string module = pactl_output(
      "load-module module-null-sink sink_name=six_sink rate=48000 channels=6 "
      "channel_map=front-left,front-right,rear-left,rear-right,front-center,lfe");
  ASSERT_FALSE(module.empty());
  pactl("set-default-sink six_sink");
  std::this_thread::sleep_for(300ms);
  {
    Tone tone("six_sink", 9000, 1.5);
    auto bars = wait_for_band(3, 0.6f);
    EXPECT_GT(bars[3], 0.6f);
    EXPECT_LT(bars[0], 0.45f);
  }
  pactl("set-default-sink test_sink");
  pactl("unload-module " + module);
}

TEST_F(SpectrumCapture, AnIdleSinkMaySuspendWhileListenedToAndIsFollowedWhenItWakes) {
  // A sink of its own: a suspended sink may change its rate for the next stream.
  const auto state = [] {  // the state column of `pactl list sinks short` for idle_sink
    std::string text;
    if (FILE* out = ::popen("pactl list sinks short", "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, out))
        if (std::string(line).find("\tidle_sink\t") != std::string::npos) text = line;
      ::pclose(out);
    }
    text = text.substr(0, text.find_last_not_of("\n") + 1);
    return text.substr(text.find_last_of('\t') + 1);
  };
  const std::string sink = pactl_output("load-module module-null-sink sink_name=idle_sink");
  ASSERT_FALSE(sink.empty());
  pactl("set-default-sink idle_sink");
  const std::string module = pactl_output("load-module module-suspend-on-idle timeout=1");
  ASSERT_FALSE(module.empty());
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (state() != "SUSPENDED" && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(state(), "SUSPENDED");
  {
    Tone tone("idle_sink", 4000, 1.5);
    EXPECT_GT(wait_for_band(2, 0.6f)[2], 0.6f);
  }
  pactl("unload-module " + module);
  pactl("set-default-sink test_sink");
  pactl("unload-module " + sink);
}

TEST(PulseLoopbackCapture, CapturesAgainAfterTheServerWasGone) {
  // A second door to the server that the test can close and open again.
  const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/second-door";
  const std::string load =
      "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket;
  auto door = pactl_output(load);
  ASSERT_FALSE(door.empty());

  std::atomic<int> buffers{0};
  std::atomic<std::size_t> channels{0};
  std::atomic<int> errors{0};
  PulseLoopbackCapture capture("unix:" + socket, 200ms);
  std::thread capturing([&] {
    auto delivered = [&](std::span<const float> samples, std::size_t c) {
      EXPECT_EQ(samples.size(), 441 * c);  // 10 ms at 44.1 kHz
      channels = c;
      ++buffers;
    };
    EXPECT_TRUE(capture.run(delivered, [&](const Error&) { ++errors; }).ok());
  });
  auto wait_for_buffers = [&](int count) {
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (buffers < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(20ms);
    }
    return buffers >= count;
  };

  EXPECT_TRUE(wait_for_buffers(5));
  EXPECT_EQ(channels, 2u);

  pactl("unload-module " + door);  // the connection drops: a capture error
  std::this_thread::sleep_for(500ms);
  EXPECT_GE(errors, 1);
  const int while_gone = buffers;
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(buffers, while_gone);

  door = pactl_output(load);
  ASSERT_FALSE(door.empty());
  EXPECT_TRUE(wait_for_buffers(while_gone + 5));

  capture.stop();
  capturing.join();
  pactl("unload-module " + door);
}

}  // namespace
}  // namespace twl
