// tidewell: the host. Start-up order: shared state, single instance, start at logon, the command
// dispatcher, the desktop with its windows (the island first) and the bridge router, the setup
// step, then the desktop's event loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/backends.h"
#include "app/background_threads.h"
#include "app/host.h"
#include "app/island_window_commands.h"
#include "app/shell_facilities.h"
#include "app/startup.h"
#include "core/bridge_router.h"
#include "core/developer_switches.h"
#include "core/launch_args.h"
#include "core/window_start.h"

namespace {

void say(const std::string& message) {
  std::fprintf(stderr, "tidewell: %s\n", message.c_str());
}

[[noreturn]] void exit_with(const std::string& message) {
  say(message);
  std::fflush(stderr);
  std::_Exit(1);
}

std::string working_folder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Answered before any display, lock or thread: these work on a console without a desktop.
  const twl::LaunchRequest request = twl::read_launch_args(args);
  switch (request.action) {
    case twl::LaunchAction::help:
      std::fputs(twl::launch_help_text("tidewell").c_str(), stdout);
      return 0;
    case twl::LaunchAction::version:
      std::printf("tidewell %s\n", TWL_VERSION);
      return 0;
    case twl::LaunchAction::run:
      break;
  }
  // Ignored, so a start-at-logon entry or launcher with an odd argument still starts (or hands
  // over); named, so a mistyped option does not pass unnoticed.
  for (const std::string& line : request.ignored) say(line);
  const twl::DeveloperSwitches switches = twl::developer_switches_from_environment();

  // The outside endpoints read, the interface list and the system information loaded.
  twl::Host host(twl::system_backends());

  std::string notice;
  twl::Result<std::unique_ptr<twl::InstanceLock>> lock = twl::take_instance_lock(notice);
  if (!notice.empty()) say(notice);
  if (!lock) exit_with(lock.error().message);
  static const std::unique_ptr<twl::InstanceLock> instance = std::move(lock).value();
  if (instance->role() == twl::InstanceLock::Role::Secondary) {
    // Hands over and ends before any window or tray icon of its own exists.
    if (twl::Result<void> handed = instance->hand_over({args, working_folder()}); !handed)
      exit_with("another instance is running but did not take this launch over: " +
                handed.error().message);
    return 0;
  }
  // A later launch changes nothing here. In a developer session (TWL_DEV_CONSOLE=1) a launch
  // with "--dev-emit EVENT JSON" sends a host event from this listening thread, for tests.
  instance->listen([&host, dev_emit = switches.console](const twl::HandOver& handover) {
    const auto& a = handover.args;
    if (!dev_emit || a.size() != 3 || a[0] != "--dev-emit") return;
    if (twl::Result<twl::Json> payload = twl::parse_args(a[2])) host.events.emit(a[1], *payload);
  });

  const std::unique_ptr<twl::Autostart> autostart = twl::make_autostart();
  const twl::Dispatcher dispatcher(twl::make_command_table(host), host.runtime);

  // The toolkit sees the program name only: its own options (--display, …) are ignored too.
  int toolkit_argc = 1;
  char** toolkit_argv = argv;
  twl::Result<std::unique_ptr<twl::DesktopShell>> shell =
      twl::make_desktop_shell(toolkit_argc, toolkit_argv, switches, host.language.current());
  if (!shell) exit_with(shell.error().message);
  twl::DesktopShell& desktop = **shell;
  // A new language retitles the windows and relabels the tray at once.
  host.language.set_listener([&desktop](twl::Language language) {
    desktop.post([&desktop, language] { desktop.set_texts(twl::shell_texts(language)); });
  });
  const twl::BridgeRouter router(
      dispatcher, twl::make_facility_table(desktop, *autostart, host.endpoints.release),
      [&desktop](const std::string& event, const std::string& payload) {
        desktop.deliver(event, payload);
      });
  // TWL_BENCH_COUNT=1: a line on standard error for each message between pages and host, so
  // the benchmark counts them (an event counts once, however many pages it reaches).
  const bool count = switches.bench_count;
  auto counted = [count](const char* line) {
    if (count) std::fprintf(stderr, "%s\n", line);
  };
  desktop.set_message_handler(
      [&router, counted](const twl::PageMessage& message, twl::Dispatcher::Reply reply) {
        counted("TWLMSG page-to-host");
        router.route(message, [counted, reply = std::move(reply)](const twl::Answer& answer) {
          counted("TWLMSG host-to-page answer");
          reply(answer);
        });
      });
  desktop.set_monitors_changed_handler([&host, &desktop] {
    twl::follow_monitor_change(host, twl::monitor_rects(desktop.monitors()));
  });
  for (const twl::WindowStart& start : twl::window_start_plan(twl::started_at_logon(args)))
    if (twl::Result<void> made = desktop.create_window_with_start(start.row, start.page); !made)
      exit_with(made.error().message);
  host.attach_windows(desktop);
  twl::follow_monitor_change(host, twl::monitor_rects(desktop.monitors()), false);
  // Host events come from any thread; the pages are reached on the UI thread, in order.
  host.events.set_sink([&desktop, counted](const std::string& event, const std::string& payload) {
    counted("TWLMSG host-to-page event");
    desktop.post([&desktop, event, payload] { desktop.deliver(event, payload); });
  });

  twl::StartupHooks hooks;
  hooks.threads = {
      {[&host] { return twl::start_audio_capture_thread(host); }},
      {[&host] { return twl::start_power_volume_watcher_thread(host); }},
      // Without it the island only misses notifications: not a reason to stop the program.
      {[&host] { return twl::start_notification_monitor_thread(host); }, false}};
  hooks.report = say;
  hooks.quit = [] { std::_Exit(0); };  // at once: no window closed, no thread stopped
  if (twl::Result<void> set_up = twl::run_setup_step(desktop, args, hooks); !set_up)
    exit_with(set_up.error().message);
  desktop.run();
  std::_Exit(0);  // the process only ends at once, as the tray's quit does
}
