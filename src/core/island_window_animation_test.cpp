#include "core/island_window_animation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace twl {
namespace {

using namespace std::chrono_literals;

// Time that moves only when the animation pauses: exactly the pause asked for, so frame times
// are 8, 16, ... ms. `on_pause` sees the elapsed time after each pause.
class FakeClock final : public AnimationClock {
 public:
  std::function<void(std::chrono::nanoseconds)> on_pause;

  std::chrono::steady_clock::time_point now() override { return now_; }
  void pause(std::chrono::nanoseconds duration) override {
    now_ += duration;
    if (on_pause) on_pause(now_ - start_);
  }

 private:
  std::chrono::steady_clock::time_point start_{}, now_{};
};

struct RecordingSink final : FrameSink {
  std::vector<FrameRect> frames;
  int finished_count = 0;
  void place(const FrameRect& frame) override { frames.push_back(frame); }
  void finished() override { ++finished_count; }
};

struct World {
  AnimationGeneration generation;
  ResizeAnchorState anchor;
  RecordingSink sink;

  // What the command does before it starts the thread.
  IslandAnimationPlan request(double sw, double sh, double tw, double th, bool pinned, double scale,
                              const ScreenRect& window) {
    IslandAnimationPlan plan{sw, sh, tw, th, scale, generation.advance(), {}, pinned};
    plan.anchor = anchor.claim(window, plan.id);
    return plan;
  }
  AnimationOutcome run(const IslandAnimationPlan& plan, FakeClock& clock) {
    return run_island_animation(plan, generation, anchor, sink, clock);
  }
};

constexpr ScreenRect island_at_rest{500, 100, 725, 151};  // 150 x 34 at scale 1.5

TEST(IslandAnimation, GrowsAroundItsFixedPointAndEndsOnTheTargetWithOneEnd) {
  struct Case {
    const char* name;
    double sw, sh, tw, th;
    bool pinned;
    FrameRect last;
  };
  for (auto c : {
           Case{"top centre", 150, 34, 320, 115, false, {372, 100, 480, 173}},
           Case{"pinned", 150, 34, 320, 115, true, {500, -22, 480, 173}},
           Case{"same size", 150, 34, 150, 34, false, {500, 100, 225, 51}},
       }) {
    World world;
    FakeClock clock;
    auto plan = world.request(c.sw, c.sh, c.tw, c.th, c.pinned, 1.5, island_at_rest);
    EXPECT_EQ(world.run(plan, clock), AnimationOutcome::Finished) << c.name;
    // 49 spring frames at 8 ... 392 ms, then the final one.
    ASSERT_EQ(world.sink.frames.size(), 50u) << c.name;
    EXPECT_EQ(world.sink.frames.back(), c.last) << c.name;
    for (const FrameRect& f : world.sink.frames) {
      if (c.pinned) {
        EXPECT_EQ(f.x, 500) << c.name;
        EXPECT_EQ(f.y + f.height, 151) << c.name;
      } else {
        EXPECT_EQ(f.x, 612 - f.width / 2) << c.name;
        EXPECT_EQ(f.y, 100) << c.name;
      }
    }
    if (c.sw == c.tw) {
      for (const FrameRect& f : world.sink.frames) EXPECT_EQ(f, c.last) << c.name;
    }
    EXPECT_EQ(world.sink.finished_count, 1) << c.name;
    EXPECT_FALSE(world.anchor.is_set()) << c.name;
  }
}

TEST(IslandAnimation, ShrinkingOvershootsBelowTheTargetBeforeSettling) {
  World world;
  FakeClock clock;
  auto plan = world.request(320, 115, 150, 34, false, 1.0, {0, 0, 320, 115});
  world.run(plan, clock);
  std::int32_t narrowest = 1 << 30;
  for (const FrameRect& f : world.sink.frames) narrowest = std::min(narrowest, f.width);
  EXPECT_LE(narrowest, 132);  // about 11 % of the 170-pixel difference past 150
  EXPECT_EQ(world.sink.frames.back().width, 150);
  EXPECT_EQ(world.sink.frames.back().height, 34);
}

TEST(IslandAnimation, ANewerRequestSupersedesAndKeepsGrowingFromTheFirstAnchor) {
  // The second request arrives 50 ms in, or during the very last pause.
  for (auto at : {50ms, 400ms}) {
    World world;
    FakeClock first_clock;
    auto first = world.request(150, 34, 320, 115, false, 1.5, island_at_rest);
    IslandAnimationPlan second;
    first_clock.on_pause = [&](std::chrono::nanoseconds elapsed) {
      if (elapsed < at || second.id != 0) return;
      // The window is read mid-animation: the second request must not grow from there.
      const FrameRect& f = world.sink.frames.back();
      second = world.request(f.width / 1.5, f.height / 1.5, 245, 38, false, 1.5,
                             {f.x, f.y, f.x + f.width, f.y + f.height});
    };
    EXPECT_EQ(world.run(first, first_clock), AnimationOutcome::Superseded);
    const std::size_t first_frames = world.sink.frames.size();
    EXPECT_EQ(first_frames, at == 50ms ? 6u : 49u);
    EXPECT_EQ(world.sink.finished_count, 0);

    EXPECT_EQ(second.anchor, first.anchor);
    FakeClock second_clock;
    EXPECT_EQ(world.run(second, second_clock), AnimationOutcome::Finished);
    EXPECT_EQ(world.sink.finished_count, 1);
    EXPECT_EQ(world.sink.frames.back(), (FrameRect{612 - 184, 100, 368, 57}));
    EXPECT_FALSE(world.anchor.is_set());
  }
}

TEST(IslandAnimation, AWindowMovedOntoAnotherMonitorMidwayKeepsGrowingFromItsNewPlace) {
  for (bool pinned : {false, true}) {
    World world;
    FakeClock clock;
    auto plan = world.request(150, 34, 360, 65, pinned, 1.0, {2000, 12, 2150, 46});
    // Halfway, the window's monitor goes and the window is moved 1000 px left and 20 px up.
    clock.on_pause = [&](std::chrono::nanoseconds elapsed) {
      if (elapsed == 200ms) world.anchor.shift(-1000, -20);
    };
    ASSERT_EQ(world.run(plan, clock), AnimationOutcome::Finished);
    const ResizeAnchor moved{plan.anchor.centre_x - 1000, plan.anchor.top - 20,
                             plan.anchor.left - 1000, plan.anchor.bottom - 20};
    for (std::size_t i = 0; i < world.sink.frames.size(); ++i) {
      const FrameRect& f = world.sink.frames[i];
      const bool after = i + 1 >= 200 / 8;  // frames placed at 200 ms and later
      const ResizeAnchor& a = after ? moved : plan.anchor;
      const FrameSize size{f.width, f.height};
      EXPECT_EQ(f, place_frame(a, pinned, size)) << "pinned " << pinned << " frame " << i;
    }
    EXPECT_EQ(world.sink.frames.back(), place_frame(moved, pinned, {360, 65}));
    EXPECT_FALSE(world.anchor.is_set());
  }
  // Between animations there is nothing to move: the next one reads the window afresh.
  ResizeAnchorState clear;
  clear.shift(50, 50);
  EXPECT_FALSE(clear.is_set());
  EXPECT_EQ(clear.claim({0, 0, 100, 10}, 1), (ResizeAnchor{50, 0, 0, 10}));
}

// A display change hurries the running animation to its end: the page docks the island again
// 150 ms later, and frames placed after that from the old anchor put it back off-centre.
TEST(IslandAnimation, AHurriedAnimationEndsAtOnceOnItsTarget) {
  struct Case {
    const char* name;
    std::chrono::milliseconds at;  // when the display changes, into the animation
    std::int32_t dx;               // how far the change moved the window
    bool pinned;
    std::size_t spring_frames;  // frames placed before the final one
  };
  for (const Case& c :
       {Case{"early", 16ms, 0, false, 1}, Case{"midway, moved", 100ms, -256, false, 12},
        Case{"pinned, moved", 100ms, -256, true, 12},
        Case{"during the last pause", 400ms, 0, false, 49}}) {
    World world;
    FakeClock clock;
    auto plan = world.request(150, 34, 320, 115, c.pinned, 1.0, {565, 12, 715, 46});
    bool changed = false;
    clock.on_pause = [&](std::chrono::nanoseconds elapsed) {
      if (elapsed < c.at || std::exchange(changed, true)) return;
      world.anchor.shift(c.dx, 0);
      world.generation.hurry();
    };
    ASSERT_EQ(world.run(plan, clock), AnimationOutcome::Finished) << c.name;
    EXPECT_EQ(world.sink.frames.size(), c.spring_frames + 1) << c.name;
    EXPECT_EQ(world.sink.finished_count, 1) << c.name;
    ResizeAnchor moved = plan.anchor;
    moved.centre_x += c.dx;
    moved.left += c.dx;
    EXPECT_EQ(world.sink.frames.back(), place_frame(moved, c.pinned, {320, 115})) << c.name;
    EXPECT_FALSE(world.anchor.is_set()) << c.name;
  }

  // A change with no animation running, or one the newer request superseded, hurries nothing
  // that comes after it.
  World world;
  world.generation.hurry();
  FakeClock clock;
  auto plan = world.request(150, 34, 320, 115, false, 1.0, {565, 12, 715, 46});
  ASSERT_EQ(world.run(plan, clock), AnimationOutcome::Finished);
  EXPECT_EQ(world.sink.frames.size(), 50u);
}

TEST(ResizeAnchor, IsSetOnceAndClearedOnlyByItsNewestOwner) {
  ResizeAnchorState anchor;
  EXPECT_EQ(anchor.claim({0, 0, 100, 10}, 5), (ResizeAnchor{50, 0, 0, 10}));
  EXPECT_EQ(anchor.claim({200, 20, 300, 30}, 6), (ResizeAnchor{50, 0, 0, 10}));
  anchor.release(5);  // superseded owner
  EXPECT_TRUE(anchor.is_set());
  // An older request claiming late, from another worker, does not take the anchor over.
  anchor.claim({0, 0, 1, 1}, 4);
  anchor.release(4);
  EXPECT_TRUE(anchor.is_set());
  anchor.release(6);
  EXPECT_FALSE(anchor.is_set());
  // Read afresh once clear, so a window moved between animations grows from its new place.
  EXPECT_EQ(anchor.claim({200, 20, 300, 30}, 7), (ResizeAnchor{250, 20, 200, 30}));
  // Ownership follows the generation across its wrap.
  ResizeAnchorState wrapping;
  wrapping.claim({0, 0, 2, 2}, 0xFFFFFFFFu);
  wrapping.claim({0, 0, 2, 2}, 0);
  wrapping.release(0);
  EXPECT_FALSE(wrapping.is_set());
}

TEST(IslandAnimations, DestructionStopsRunningAnimationsAndWaitsForThem) {
  struct CountingSink final : FrameSink {
    std::atomic<int> frames{0}, finished_count{0};
    void place(const FrameRect&) override { ++frames; }
    void finished() override { ++finished_count; }
  } sink;
  std::atomic<bool> thread_done{false};
  auto outcome = std::make_shared<std::atomic<int>>(-1);
  {
    IslandAnimations animations;
    IslandAnimationPlan plan{150, 34, 320, 115, 1.0, animations.generation.advance(), {}, false};
    ASSERT_TRUE(animations.launch([&, plan, outcome] {
      SteadyAnimationClock clock;
      *outcome = static_cast<int>(
          run_island_animation(plan, animations.generation, animations.anchor, sink, clock));
      thread_done = true;
    }));
  }
  EXPECT_TRUE(thread_done);
  EXPECT_EQ(*outcome, static_cast<int>(AnimationOutcome::Superseded));
  EXPECT_EQ(sink.finished_count, 0);
}

}  // namespace
}  // namespace twl
