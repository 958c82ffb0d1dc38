#include "app/shell_facilities.h"

#include <cmath>
#include <string>

#include "core/app_metadata.h"
#include "core/window_labels.h"

namespace twl {

std::vector<MonitorRect> monitor_rects(std::span<const MonitorArea> monitors) {
  std::vector<MonitorRect> rects;
  rects.reserve(monitors.size());
  for (const MonitorArea& m : monitors)
    rects.push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary});
  return rects;
}

namespace {

using Reply = Dispatcher::Reply;

Json monitor_json(const MonitorArea& area) {
  return Json{{"x", area.x},
              {"y", area.y},
              {"width", area.width},
              {"height", area.height},
              {"scale", area.scale}};
}

// A facility that answers at once.
Facility now(std::string_view name, std::function<Answer(const Args&, const CallContext&)> run) {
  return bind_facility(name, [run = std::move(run)](const Args& args, const CallContext& context,
                                                    Reply reply) { reply(run(args, context)); });
}

// The target window: the caller's own, or the one the last argument (`label`) names.
std::optional<std::string> target_window(DesktopShell& shell, const Args& args,
                                         const CallContext& context) {
  const std::size_t last = args.values.size() - 1;
  std::string label =
      !args.values.empty() && args.has(last) ? args.text(last) : context.window_label;
  if (!shell.has_window(label)) return std::nullopt;
  return label;
}

using WindowRun = std::function<Answer(const std::string& label, const Args& args)>;

// A window operation; a label that names no window rejects with "window not found".
Facility on_window(DesktopShell& shell, std::string_view name, WindowRun run) {
  return now(name, [&shell, run = std::move(run)](const Args& args, const CallContext& context) {
    auto label = target_window(shell, args, context);
    return label ? run(*label, args) : Answer::failure("window not found");
  });
}

// Menu items as the page sends them: `id` and `text` text, `enabled` a boolean when given.
std::optional<std::vector<MenuEntry>> menu_entries(const Json& items) {
  std::vector<MenuEntry> entries;
  for (const Json& item : items) {
    if (!item.is_object()) return std::nullopt;
    auto id = item.find("id"), text = item.find("text"), enabled = item.find("enabled");
    if (id == item.end() || !id->is_string() || text == item.end() || !text->is_string())
      return std::nullopt;
    bool on = true;
    if (enabled != item.end() && !enabled->is_null()) {
      if (!enabled->is_boolean()) return std::nullopt;
      on = enabled->get<bool>();
    }
    entries.push_back({id->get<std::string>(), text->get<std::string>(), on});
  }
  return entries;
}

}  // namespace

std::vector<Facility> make_facility_table(DesktopShell& shell, const Autostart& autostart,
                                          const EndpointSetting& release) {
  std::vector<Facility> table;
  table.push_back(now("app_version", [](const Args&, const CallContext&) {
    return Answer::success(app_metadata::version);
  }));
  table.push_back(now("autostart_is_enabled", [&autostart](const Args&, const CallContext&) {
    return Answer::success(autostart.is_enabled());
  }));
  for (bool enable : {true, false})
    table.push_back(now(enable ? "autostart_enable" : "autostart_disable",
                        [&autostart, enable](const Args&, const CallContext&) {
                          return Answer::of(enable ? autostart.enable() : autostart.disable());
                        }));
  table.push_back(now("open_url", [&shell](const Args& args, const CallContext&) {
    const std::string& url = args.text(0);
    if (!url_may_open(url)) return Answer::failure("not allowed to open this address: " + url);
    return Answer::of(shell.open_uri(url));
  }));
  table.push_back(now("release_url", [release](const Args&, const CallContext&) {
    // The page fetches the release itself; an invalid override must read as unreachable.
    if (!release.valid || release.value.empty()) return Answer::failure("release address not set");
    return Answer::success(release.value);
  }));
  table.push_back(bind_facility("menu_popup", [&shell](const Args& args, const CallContext& context,
                                                       Reply reply) {
    auto entries = menu_entries(args.array(0));
    if (!entries)
      return reply(Answer::failure(
          "invalid args `items` for `menu_popup`: each item needs text `id` and `text`"));
    double x = args.float64(1), y = args.float64(2);
    if (!std::isfinite(x) || !std::isfinite(y))
      return reply(Answer::failure("invalid args for `menu_popup`: the place must be finite"));
    if (!shell.has_window(context.window_label)) return reply(Answer::failure("window not found"));
    shell.popup_menu(context.window_label, *entries, static_cast<int>(std::lround(x)),
                     static_cast<int>(std::lround(y)), [reply](std::optional<std::string> chosen) {
                       reply(Answer::success(chosen ? Json(*chosen) : Json(nullptr)));
                     });
  }));
  table.push_back(now("window_list", [&shell](const Args&, const CallContext&) {
    Json labels = Json::array();
    for (auto label : window_labels::all)
      if (shell.has_window(label)) labels.push_back(label);
    return Answer::success(std::move(labels));
  }));
  table.push_back(
      on_window(shell, "window_current_monitor", [&shell](const std::string& w, const Args&) {
        auto area = shell.monitor_of(w);
        return Answer::success(area ? monitor_json(*area) : Json(nullptr));
      }));
  table.push_back(now("window_docking_monitor", [&shell](const Args&, const CallContext&) {
    const std::vector<MonitorArea> monitors = shell.monitors();
    // The island's own monitor, whichever window asks.
    std::optional<ScreenRect> island = shell.has_window(window_labels::island)
                                           ? shell.placed_frame(window_labels::island)
                                           : std::nullopt;
    std::optional<std::size_t> docking = docking_monitor(island, monitor_rects(monitors));
    return Answer::success(docking ? monitor_json(monitors[*docking]) : Json(nullptr));
  }));
  table.push_back(on_window(
      shell, "window_scale_factor",
      [&shell](const std::string& w, const Args&) { return Answer::success(shell.scale(w)); }));
  table.push_back(
      on_window(shell, "window_inner_size", [&shell](const std::string& w, const Args&) {
        int scale = shell.scale(w);
        LogicalSize size = shell.inner_size(w);
        return Answer::success(
            Json{{"width", size.width * scale}, {"height", size.height * scale}});
      }));
  table.push_back(
      on_window(shell, "window_set_size", [&shell](const std::string& w, const Args& args) {
        std::string rejection;
        auto size = window_size_rule(args.float64(0), args.float64(1), shell.scale(w),
                                     shell.screen_size(w), rejection);
        if (!size) return Answer::failure(rejection);
        shell.resize(w, *size);
        return Answer::success();
      }));
  table.push_back(
      on_window(shell, "window_set_position", [&shell](const std::string& w, const Args& args) {
        std::string rejection;
        auto at = window_position_rule(args.float64(0), args.float64(1), shell.scale(w), rejection);
        if (!at) return Answer::failure(rejection);
        shell.move(w, *at);
        return Answer::success();
      }));
  table.push_back(on_window(shell, "window_set_always_on_top",
                            [&shell](const std::string& w, const Args& args) {
                              shell.set_above(w, args.boolean(0));
                              return Answer::success();
                            }));
  using Op = void (DesktopShell::*)(std::string_view);
  const std::pair<std::string_view, Op> plain_ops[] = {
      {"window_set_focus", &DesktopShell::focus},
      {"window_show", &DesktopShell::show},
      {"window_hide", &DesktopShell::hide},
      {"window_restore", &DesktopShell::restore},
      {"window_start_drag", &DesktopShell::start_drag}};
  for (auto [name, op] : plain_ops)
    table.push_back(on_window(shell, name, [&shell, op](const std::string& w, const Args&) {
      (shell.*op)(w);
      return Answer::success();
    }));
  return table;
}

}  // namespace twl
