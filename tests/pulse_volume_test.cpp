// The volume side of the power and volume watcher against a real sound server. Run by
// pulse_volume_test.sh, which starts a private PulseAudio daemon with the null sink "test_sink"
// as its default sink.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <thread>

#include "app/background_threads.h"
#include "core/power_volume.h"
#include "core/protocol.h"
#include "platform/linux/pulse_master_volume.h"
#include "support/fixture_tree.h"
#include "support/test_backends.h"

namespace twl {
namespace {

// Drives a real PulseAudio server through the pactl command and checks what the volume reader and
// the watcher make of it. The cycle tests build a watcher on a first reading, change a sink and
// call cycle by hand with a fresh reading, so no timing is involved. The last test runs the
// watcher thread instead and waits for its event. All share one server, so each starts by
// resetting test_sink.
constexpr int volume_norm = 65536;

// Runs through the shell, so args may hold several words. A failed assertion returns from this
// helper only; the calling test goes on.
void pactl(const std::string& args) {
  ASSERT_EQ(std::system(("pactl " + args + " >/dev/null").c_str()), 0) << args;
}

void set_volume(const std::string& sink, int raw) {
  pactl("set-sink-volume " + sink + " " + std::to_string(raw));
}

std::vector<std::string> texts(const std::vector<WatcherEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name + " " + encode_json(e.payload));
  return out;
}

class PulseVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    // An earlier test can leave other_sink as the default or test_sink muted, so both are reset.
    pactl("set-default-sink test_sink");
    pactl("set-sink-mute test_sink 0");
    set_volume("test_sink", volume_norm / 2);
  }
  PulseMasterVolume volume;
};

TEST_F(PulseVolume, ReadsTheDefaultSinksVolume) {
  EXPECT_EQ(volume.read(), 0.5f);
  set_volume("test_sink", volume_norm);
  EXPECT_EQ(volume.read(), 1.0f);
}

TEST_F(PulseVolume, FiftyToSeventyPercentGivesExactlyOneMessage) {
  PowerVolumeWatcher watcher(volume.read(), std::nullopt);
  EXPECT_TRUE(watcher.cycle(volume.read(), std::nullopt).empty());
  pactl("set-sink-volume test_sink 70%");
  EXPECT_EQ(texts(watcher.cycle(volume.read(), std::nullopt)),
            std::vector<std::string>{R"(system-event "当前系统音量 70%")"});
  EXPECT_TRUE(watcher.cycle(volume.read(), std::nullopt).empty());
}

TEST_F(PulseVolume, ADriftOfHalfAPercentPerCycleGivesNone) {
  PowerVolumeWatcher watcher(volume.read(), std::nullopt);
  for (int step = 1; step <= 12; ++step) {
    // After step 12 the volume is 36692 of 65536, about 56 %: six points above the start, though
    // no single cycle saw more than half a point.
    set_volume("test_sink", volume_norm / 2 + step * 327);  // 0.5 % of full volume
    EXPECT_TRUE(watcher.cycle(volume.read(), std::nullopt).empty()) << "step " << step;
  }
}

TEST_F(PulseVolume, SwitchingTheDefaultSinkToAnotherVolumeIsAnnounced) {
  PowerVolumeWatcher watcher(volume.read(), std::nullopt);
  pactl("load-module module-null-sink sink_name=other_sink");
  // 65536 * 3 / 10 gives 19660, a hair under 30 %, so the expected text also needs the percentage
  // rounded, not cut off.
  set_volume("other_sink", volume_norm * 3 / 10);
  // Only the default sink counts: a second sink at 30 % changes nothing until it becomes the
  // default.
  EXPECT_TRUE(watcher.cycle(volume.read(), std::nullopt).empty());
  pactl("set-default-sink other_sink");
  EXPECT_EQ(texts(watcher.cycle(volume.read(), std::nullopt)),
            std::vector<std::string>{R"(system-event "当前系统音量 30%")"});
}

TEST_F(PulseVolume, MutingIsNotAChangeOfVolume) {
  PowerVolumeWatcher watcher(volume.read(), std::nullopt);
  pactl("set-sink-mute test_sink 1");
  EXPECT_TRUE(watcher.cycle(volume.read(), std::nullopt).empty());
}

TEST_F(PulseVolume, ReadingsFailWhileTheServerIsGoneAndResumeAfter) {
  const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/second-door";
  const std::string load =
      "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket;
  // Uses popen because the index is printed on standard output, which pactl() discards. The result
  // is empty when nothing could be read.
  auto load_door = [&] {
    FILE* out = ::popen(("pactl " + load).c_str(), "r");
    char id[32] = {};
    if (out) {
      if (!std::fgets(id, sizeof id, out)) id[0] = 0;
      ::pclose(out);
    }
    std::string text(id);
    return text.substr(0, text.find('\n'));  // the module's index
  };
  auto door = load_door();
  ASSERT_FALSE(door.empty());
  // Reads through the second socket, so unloading that module cuts off this reader while the
  // server keeps answering pactl.
  PulseMasterVolume through_door("unix:" + socket);
  EXPECT_EQ(through_door.read(), 0.5f);

  pactl("unload-module " + door);  // drops the kept connection
  EXPECT_EQ(through_door.read(), std::nullopt);

  door = load_door();
  ASSERT_FALSE(door.empty());
  // A level other than the earlier 0.5 shows that the reading after the break is a new one.
  set_volume("test_sink", volume_norm / 4);
  EXPECT_EQ(through_door.read(), 0.25f);
  pactl("unload-module " + door);
}

// Last: the thread it starts runs until the process ends, like in the program.
TEST_F(PulseVolume, TheWatcherThreadTellsThePages) {
  struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
  };
  // Never freed, like the host below: the watcher thread may still use them while the process
  // ends.
  static auto* seen = new Seen;
  static auto* sys = new test_support::FixtureTree;  // no power supplies at all
  static const auto* system = new test_support::FixtureSystem;
  SystemBackends backends = system->backends();
  backends.monitors = linux_monitor_backends({sys->root(), "/proc", ""});
  static auto* host = new Host(std::move(backends));
  host->events.set_sink([](const std::string& name, const std::string& payload) {
    std::lock_guard lock(seen->mutex);
    seen->events.push_back(name + " " + payload);
    seen->changed.notify_all();
  });

  Result<void> started = start_power_volume_watcher_thread(*host);
  ASSERT_TRUE(started.ok()) << describe(started);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // past its start reading
  // If this came before the start reading, 80 % would be the starting level and no event would
  // follow.
  pactl("set-sink-volume test_sink 80%");

  std::unique_lock lock(seen->mutex);
  // On a timeout the list is still empty and the comparison below fails.
  seen->changed.wait_for(lock, std::chrono::seconds(5), [] { return !seen->events.empty(); });
  EXPECT_EQ(seen->events, std::vector<std::string>{R"(system-event "当前系统音量 80%")"});
}

}  // namespace
}  // namespace twl
