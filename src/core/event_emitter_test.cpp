/*
 * Checks the exact JSON text a sink receives, and that emits from several threads reach it one at
 * a time.
 */
#include "core/event_emitter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace twl {
namespace {

TEST(EventEmitter, PayloadsHaveTheirWireForm) {
  std::vector<std::pair<std::string, std::string>> seen;
  EventEmitter emitter;
  emitter.emit("lost", nullptr);  // no sink yet: dropped quietly
  emitter.set_sink([&](const std::string& e, const std::string& p) { seen.emplace_back(e, p); });
  emitter.emit("island-resize", island_resize_payload(320, 115.5));
  emitter.emit("system-event", system_event_payload("当前系统音量 70%"));
  // 255 is the largest value the one-byte percent can hold; it must come out as a number, not as a
  // character.
  emitter.emit("battery-event", battery_event_payload("charging", 255));
  ASSERT_EQ(seen.size(), 3u);
  // The whole number 320 keeps its ".0", so both sizes arrive as floating-point numbers.
  EXPECT_EQ(seen[0].second, "[320.0,115.5]");
  EXPECT_EQ(seen[1].second, "\"当前系统音量 70%\"");
  EXPECT_EQ(seen[2].second, R"({"state":"charging","percent":255})");
}

TEST(EventEmitter, AnyThreadMayEmit) {
  EventEmitter emitter;
  int count = 0;  // guarded by the emitter: the sink is called under its lock
  emitter.set_sink([&](const std::string&, const std::string&) { ++count; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) emitter.emit("system-event", system_event_payload("x"));
    });
  for (auto& t : threads) t.join();
  // Four threads with 1000 emits each; without the lock around the sink call the plain int could
  // lose increments.
  EXPECT_EQ(count, 4000);
}

}  // namespace
}  // namespace twl
