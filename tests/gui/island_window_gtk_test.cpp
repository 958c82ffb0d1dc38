// The animation moves a GTK window through its own X connection while the GTK thread is busy
// (here: blocked until the animation ends), and GTK takes the new size once it runs again.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "app/host.h"
#include "x11_backends_for_tests.h"

// Last: GDK's X11 header brings Xlib's macros.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace twl {
namespace {

using namespace std::chrono_literals;

// Stands in for the app's window lookup: the label "widget" leads to the GTK window, any other
// label to 0. The fixed scale of 1.5 makes the animation's 150 x 34 start size equal to the 225 x
// 51 window created below.
struct GtkIsland final : WindowRegistry {
  NativeWindow xid = 0;
  NativeWindow native_window(std::string_view label) override {
    return label == "widget" ? xid : 0;
  }
  std::optional<double> scale_factor(std::string_view) override { return 1.5; }
  bool is_visible(std::string_view) override { return false; }
};

// GTK handles its events only inside this call, so between calls the GTK thread is as good as
// blocked. Pending events are drained before each 5 ms sleep.
void pump_gtk_for(std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::this_thread::sleep_for(5ms);
  }
}

TEST(IslandWindowOnGtk, AnimatesAGtkWindowWhileTheGtkThreadIsBusy) {
  // Has to come before GTK is initialised, which opens the display; the XID read below exists only
  // for an X11 window.
  gdk_set_allowed_backends("x11");
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 225, 51);
  gtk_window_move(GTK_WINDOW(window), 500, 100);
  gtk_widget_show_all(window);
  // Lets the window manager map and place the window before its frame is read.
  pump_gtk_for(500ms);

  GtkIsland registry;
  // Showing the window has realized it, so it has a GdkWindow and an XID by now.
  registry.xid = gdk_x11_window_get_xid(gtk_widget_get_window(window));
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> events;
  test_support::FixtureSystem system;
  Host host(test_support::with_x11_window_control(system.backends()));
  host.attach_windows(registry);
  // Called from another thread while this one waits below, hence the lock around the list.
  host.events.set_sink([&](const std::string& name, const std::string& payload) {
    std::lock_guard lock(mutex);
    events.push_back(name + " " + payload);
    arrived.notify_all();
  });
  Dispatcher dispatcher(make_command_table(host), host.runtime);
  auto frame = host.window_control->read_frame(registry.xid);
  ASSERT_TRUE(frame);
  // The expected rectangle is derived from this reading, not from the requested (500, 100), which
  // the window manager may have changed.
  const ScreenRect before = frame->outer;

  std::promise<Answer> answered;
  dispatcher.dispatch("start_island_animation",
                      Json{{"startWidth", 150},
                           {"startHeight", 34},
                           {"targetWidth", 320},
                           {"targetHeight", 115},
                           {"isPinned", false}},
                      CallContext{"widget"}, [&](const Answer& a) { answered.set_value(a); });
  EXPECT_TRUE(answered.get_future().get().value.is_null());
  {
    // The GTK thread does nothing else until the animation has ended.
    std::unique_lock lock(mutex);
    // Waiting releases the mutex so that the sink can add its event; an event that came earlier
    // satisfies the predicate at once.
    ASSERT_TRUE(arrived.wait_for(lock, 10s, [&] { return !events.empty(); }));
  }
  EXPECT_EQ(events, std::vector<std::string>{"island-resize [320.0,115.0]"});

  const std::int32_t centre_x = before.left + (before.right - before.left) / 2;
  // 320 x 1.5 is 480, so 240 lies on each side of the centre; 115 x 1.5 is 172.5, rounded to 173.
  // From a left edge of 500 the centre is 612 and the new left edge 372.
  const ScreenRect expected{centre_x - 240, before.top, centre_x - 240 + 480, before.top + 173};
  ScreenRect outer;
  int gtk_width = 0, gtk_height = 0;
  // GTK reports the size without the window manager's frame, so the insets are taken off the outer
  // rectangle before the two are compared.
  auto client = [&] {
    auto f = host.window_control->read_frame(registry.xid);
    return f ? FrameSize{f->outer.right - f->outer.left - f->insets.left - f->insets.right,
                         f->outer.bottom - f->outer.top - f->insets.top - f->insets.bottom}
             : FrameSize{};
  };
  // GTK learns its new size only from events, so each round pumps them before comparing. The loop
  // ends early once both the X geometry and GTK's own idea of it agree.
  for (int i = 0; i < 200; ++i) {
    pump_gtk_for(20ms);
    outer = host.window_control->read_frame(registry.xid).value_or(WindowFrame{}).outer;
    gtk_window_get_size(GTK_WINDOW(window), &gtk_width, &gtk_height);
    if (outer == expected && FrameSize{gtk_width, gtk_height} == client()) break;
  }
  EXPECT_EQ(outer, expected);
  EXPECT_EQ((FrameSize{gtk_width, gtk_height}), client()) << "GTK did not take the new size";
  gtk_widget_destroy(window);
  pump_gtk_for(50ms);
}

}  // namespace
}  // namespace twl
