/*
 * Drives the facility table through a bridge router over a fake desktop shell and a fake
 * autostart, so that most checks see the text a page would get back. The fixture creates the
 * windows of the window table, and its call helper turns an invoke into "ok VALUE" or "err TEXT";
 * what reached the desktop is read from the fake shell's call list. The last test skips the router
 * and runs one facility straight from its own table, because it needs other release settings.
 */
#include "app/shell_facilities.h"

#include <gtest/gtest.h>

#include "support/fake_desktop_shell.h"

namespace twl {
namespace {

using test_support::FakeDesktopShell;

// Keeps the start-at-logon flag in memory. Disabling fails with a fixed error, so a test can
// follow a failure's text back to the page.
class FakeAutostart final : public Autostart {
 public:
  // Mutable because enable is const in the interface, yet has to change what is_enabled reports
  // next.
  mutable bool on = false;
  bool is_enabled() const override { return on; }
  Result<void> enable() const override { return on = true, Result<void>(); }
  Result<void> disable() const override { return Error{"read-only folder"}; }
};

class ShellFacilitiesTest : public ::testing::Test {
 protected:
  ShellFacilitiesTest() {
    for (const auto& row : window_table()) (void)shell_.create_window(row);
    // Whatever creating the windows recorded is dropped, so a test's expected list starts with its
    // own first operation.
    shell_.calls.clear();
  }

  // "ok VALUE" or "err TEXT" for an invoke from the page of `caller`.
  std::string call(const std::string& name, Json args = Json::object(),
                   const std::string& caller = "widget") {
    // The answer is written into this local, so it has to come before route returns; "none" left
    // here means that no answer came.
    std::string seen = "none";
    Json envelope{{"kind", "invoke"}, {"name", name}, {"args", std::move(args)}};
    std::string text = envelope.dump();
    router_.route({caller, true, text}, [&seen](const Answer& a) {
      // A success is encoded as JSON and a failure is read as plain text, so a text result keeps
      // its quotes, as in ok "2.3.9", and an error has none.
      seen = a.ok ? "ok " + encode_json(a.value) : "err " + a.value.get<std::string>();
    });
    return seen;
  }

  // Members are built in this order and destroyed in reverse: the shell, the autostart and the
  // release setting must stand before the router, whose table is made from them, and outlive it.
  FakeDesktopShell shell_;
  FakeAutostart autostart_;
  EndpointSetting release_{"http://127.0.0.1:9/releases/latest", true};
  AsyncRuntime runtime_{1};
  Dispatcher commands_{{}, runtime_};
  BridgeRouter router_{commands_, make_facility_table(shell_, autostart_, release_),
                       [](const std::string&, const std::string&) {}};
};

// The names a page may invoke besides the commands: the table the router gets and the contract
// list the same ones, and nothing that closes windows or runs programs is among them.
TEST_F(ShellFacilitiesTest, OnlyGrantedNamesAreFacilities) {
  // Both comparisons go element by element, so a facility that moved in either list fails the
  // test, as does one added or dropped.
  const std::vector<std::string_view> granted = {"app_version",
                                                 "autostart_is_enabled",
                                                 "autostart_enable",
                                                 "autostart_disable",
                                                 "open_url",
                                                 "release_url",
                                                 "menu_popup",
                                                 "window_list",
                                                 "window_current_monitor",
                                                 "window_docking_monitor",
                                                 "window_scale_factor",
                                                 "window_inner_size",
                                                 "window_set_size",
                                                 "window_set_position",
                                                 "window_set_always_on_top",
                                                 "window_set_focus",
                                                 "window_show",
                                                 "window_hide",
                                                 "window_restore",
                                                 "window_start_drag"};
  std::vector<std::string_view> listed, run;
  for (const auto& spec : shell_facility_specs()) listed.push_back(spec.name);
  for (const auto& facility : router_.facilities()) run.push_back(facility.name);
  EXPECT_EQ(listed, granted);
  EXPECT_EQ(run, granted);
  // App_version differs from a granted name only by its capital, which shows that names are
  // matched by case.
  for (auto name : {"window_close", "window_destroy", "App_version", "exit", "shell_execute"})
    EXPECT_EQ(call(name), "err command `" + std::string(name) + "` not found") << name;
}

// Without a label, or with a null one, an operation goes to the caller's window, here widget. A
// label that names no window is an error and does not fall back to the caller.
TEST_F(ShellFacilitiesTest, WindowOperationsTargetTheCallerOrTheNamedWindow) {
  shell_.windows["widget"].scale = 2;
  EXPECT_EQ(call("window_list"), R"(ok ["main","widget"])");
  EXPECT_EQ(call("window_inner_size"), R"(ok {"width":420,"height":72})");
  EXPECT_EQ(call("window_inner_size", {{"label", "main"}}), R"(ok {"width":700,"height":550})");
  EXPECT_EQ(call("window_inner_size", {{"label", "nope"}}), "err window not found");
  EXPECT_EQ(call("window_scale_factor", {{"label", nullptr}}), "ok 2");
  // At scale 2 the height 41 becomes 20.5 and reaches the shell as 21; the width 70000 would
  // become 35000, but the cut to the screen leaves 1280.
  EXPECT_EQ(call("window_set_size", {{"width", 70000}, {"height", 41}}), "ok null");
  // A zero side is refused before the shell is asked: the calls below hold a single resize.
  EXPECT_EQ(call("window_set_size", {{"width", 0}, {"height", 40}}),
            "err invalid args for `window_set_size`: empty size");
  // -70000 is below the smallest 16-bit value, so y ends at -32768 while x stays 100.
  EXPECT_EQ(call("window_set_position", {{"x", 100}, {"y", -70000}, {"label", "main"}}), "ok null");
  EXPECT_EQ(call("window_set_always_on_top", {{"alwaysOnTop", false}}), "ok null");
  EXPECT_EQ(call("window_hide", {{"label", "main"}}), "ok null");
  // Physical pixels in, cut to the screen, divided by the scale; X11's 16-bit range kept.
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"resize widget 1280x21", "move main 100,-32768",
                                                    "above widget 0", "hide main"}));
  shell_.windows.erase("widget");  // a page whose window is gone
  EXPECT_EQ(call("window_show"), "err window not found");
  EXPECT_EQ(call("window_list"), R"(ok ["main"])");
}

// Each case asks once from widget and once from main and expects the same answer, since only
// widget's place counts. Without a usable place the marked monitor is taken, with none marked the
// first in the list, and with no monitors the answer is null.
TEST_F(ShellFacilitiesTest, DockingMonitorIsTheIslandsOwnWhateverWindowAsks) {
  // The primary is listed second on purpose: taking the first entry as the fallback would then
  // give a wrong answer.
  const std::vector<MonitorArea> two = {{0, 0, 1920, 1080, 1, false},
                                        {1920, -200, 2560, 1440, 2, true}};
  const char* first = R"(ok {"x":0,"y":0,"width":1920,"height":1080,"scale":1})";
  const char* second = R"(ok {"x":1920,"y":-200,"width":2560,"height":1440,"scale":2})";
  struct Case {
    const char* name;
    std::vector<MonitorArea> monitors;
    std::optional<LogicalPoint> island_at;  // moved there by the program; nothing: never moved
    const char* answer;
  };
  // Across, the first monitor covers 0 to 1920 and the second 1920 to 4480, so x 100 falls on the
  // first, 2500 on the second and -5000 on neither.
  const std::vector<Case> cases = {
      {"one monitor",
       {{0, 0, 1280, 800, 1, true}},
       std::nullopt,
       R"(ok {"x":0,"y":0,"width":1280,"height":800,"scale":1})"},
      {"not placed yet: the primary", two, std::nullopt, second},
      {"on the other monitor", two, LogicalPoint{100, 100}, first},
      {"on the primary", two, LogicalPoint{2500, 100}, second},
      {"on no monitor: the primary", two, LogicalPoint{-5000, 100}, second},
      {"none marked",
       {{-1920, 0, 1920, 1080, 1, false}, {0, 0, 1280, 800, 1, false}},
       std::nullopt,
       R"(ok {"x":-1920,"y":0,"width":1920,"height":1080,"scale":1})"},
      {"no monitor", {}, LogicalPoint{0, 0}, "ok null"},
  };
  for (const Case& c : cases) {
    shell_.monitor_list = c.monitors;
    // The windows carry over from case to case, so the flag is cleared; otherwise a case without a
    // position could be answered from an earlier move.
    shell_.windows["widget"].placed = false;
    if (c.island_at) shell_.move("widget", *c.island_at);
    EXPECT_EQ(call("window_docking_monitor"), c.answer) << c.name;
    EXPECT_EQ(call("window_docking_monitor", Json::object(), "main"), c.answer) << c.name;
  }
}

// The answer is deferred: route returns while the menu is still open. That is why the envelope is
// routed here and not through call, whose local would be gone when the choice arrives.
TEST_F(ShellFacilitiesTest, MenuAnswersWithTheChoiceWhenItCloses) {
  std::string seen = "none";
  Json items =
      Json::array({{{"id", "a"}, {"text", "A"}}, {{"id", "b"}, {"text", "B"}, {"enabled", false}}});
  Json envelope{{"kind", "invoke"},
                {"name", "menu_popup"},
                {"args", {{"items", items}, {"x", 10.4}, {"y", 3}}}};
  std::string text = envelope.dump();
  router_.route({"main", true, text}, [&seen](const Answer& a) { seen = encode_json(a.value); });
  EXPECT_EQ(seen, "none");  // open
  ASSERT_EQ(shell_.menu.size(), 2u);
  EXPECT_FALSE(shell_.menu[1].enabled);
  // The x of 10.4 reaches the shell as 10, and the menu belongs to main, the page that asked.
  EXPECT_EQ(shell_.calls.back(), "menu main 10,3");
  shell_.open_menu("b");
  EXPECT_EQ(seen, "\"b\"");

  // Bad items are answered during route, so call serves again: first an item with a numeric id and
  // no text, then items that are no array.
  EXPECT_EQ(call("menu_popup", {{"items", Json::array({{{"id", 1}}})}, {"x", 0}, {"y", 0}}),
            "err invalid args `items` for `menu_popup`: each item needs text `id` and `text`");
  EXPECT_EQ(call("menu_popup", {{"items", 1}, {"x", 0}, {"y", 0}}),
            "err invalid args `items` for `menu_popup`: expected an array, found integer `1`");
}

TEST_F(ShellFacilitiesTest, AddressesAndStartAtLogon) {
  EXPECT_EQ(call("open_url", {{"url", "https://example.invalid/x"}}), "ok null");
  EXPECT_EQ(call("open_url", {{"url", "file:///etc/passwd"}}),
            "err not allowed to open this address: file:///etc/passwd");
  // Only the https address reached the shell; the file address was refused before any call.
  EXPECT_EQ(shell_.calls, std::vector<std::string>{"open https://example.invalid/x"});
  EXPECT_EQ(call("autostart_is_enabled"), "ok false");
  EXPECT_EQ(call("autostart_enable"), "ok null");
  EXPECT_EQ(call("autostart_is_enabled"), "ok true");
  EXPECT_EQ(call("autostart_disable"), "err read-only folder");
  EXPECT_EQ(call("app_version"), "ok \"2.3.9\"");
}

TEST(ShellFacilities, ReleaseUrlIsTheGivenSettingOrUnreachable) {
  FakeDesktopShell shell;
  FakeAutostart autostart;
  // Makes a fresh table for each setting and runs the entry with empty arguments. The answer goes
  // into a local, so the runner must answer before it returns.
  auto release_url = [&](const EndpointSetting& release) {
    auto table = make_facility_table(shell, autostart, release);
    auto facility = std::ranges::find(table, "release_url", &Facility::name);
    std::string seen = "none";
    facility->run(Args{}, CallContext{}, [&seen](const Answer& a) {
      seen = (a.ok ? "ok " : "err ") + a.value.get<std::string>();
    });
    return seen;
  };
  EXPECT_EQ(release_url({"http://127.0.0.1:9/latest", true}), "ok http://127.0.0.1:9/latest");
  // An override that did not parse reads as unreachable, never as the built-in address.
  EXPECT_EQ(release_url({"", false}), "err release address not set");
}

}  // namespace
}  // namespace twl
