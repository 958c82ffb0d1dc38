/*
 * Declares what a page may ask of the desktop shell and turns the declarations into a callable
 * table. Each entry starts with its own argument struct; facility() hides that type behind a
 * runner that decodes the arguments first, and window_operation() adds the choice and check of a
 * window on top. make_facility_table then binds the runners to one shared Desk, while
 * shell_facility_specs keeps just the names and arguments, so both come from the same list.
 */
#include "app/shell_facilities.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/app_metadata.h"
#include "core/command_args.h"
#include "core/shell_facilities.h"
#include "core/window_labels.h"

namespace twl {

// Turns position and size into edges: x 1920 with width 1280 gives a right edge of 3200. The order
// is kept, so an index into the result is also an index into `monitors`.
std::vector<MonitorRect> monitor_rects(std::span<const MonitorArea> monitors) {
  std::vector<MonitorRect> rects;
  rects.reserve(monitors.size());
  for (const MonitorArea& m : monitors)
    rects.push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary});
  return rects;
}

namespace {

using Reply = Dispatcher::Reply;

// What the facilities act on; handed to each runner, so that the table can also be listed
// without a desktop (the contract).
struct Desk {
  // The shell and the autostart are references and must outlive every runner that holds the desk;
  // the release setting is a copy.
  DesktopShell& shell;
  const Autostart& autostart;
  EndpointSetting release;
};

// A facility as declared below: answers with what `run` returns, or, with `start` instead,
// later through the reply (a popup menu answers when it closes).
template <typename Fields>
struct FacilityDecl {
  std::string_view name;
  ArgFields<Fields> args = {};
  std::function<Answer(const Desk&, const Fields&, const CallContext&)> run = {};
  // Wins over `run` when both are set. Whoever sets it takes over the reply and has to answer on
  // each path.
  std::function<void(const Desk&, const Fields&, const CallContext&, Reply)> start = {};
};

// A window operation: the window it acts on is resolved first (`label`, core/shell_facilities.h);
// one that names no window rejects with "window not found".
template <typename Fields>
struct WindowOperation {
  std::string_view name;
  ArgFields<Fields> args = {};
  std::function<Answer(const Desk&, const std::string& window, const Fields&)> run;
};

// A declared facility before it has a desk.
struct Declared {
  FacilitySpec spec;
  std::function<void(const Desk&, const Args&, const CallContext&, Reply)> run;
};

// Wraps a typed declaration in a runner that no longer shows `Fields`, so entries with different
// arguments fit in one vector.
template <typename Fields>
Declared facility(FacilityDecl<Fields> decl) {
  // Taken before `decl.args` is moved into the runner below, which needs the fields again for
  // decoding.
  std::vector<ArgSpec> specs = arg_specs(decl.args);
  return {{decl.name, std::move(specs)},
          [fields = std::move(decl.args), run = std::move(decl.run), start = std::move(decl.start)](
              const Desk& desk, const Args& args, const CallContext& context, Reply reply) {
            // Lives only until this call returns: a `start` that answers later must copy what it
            // still needs.
            Fields decoded = decode_args(fields, args);
            if (start) return start(desk, decoded, context, std::move(reply));
            reply(run(desk, decoded, context));
          }};
}
// A braced list gives the template nothing to deduce `Fields` from; this overload lets entries
// without arguments be written as plain facility({...}). Naming <NoArgs> in the call picks the
// template, where a plain call would come back here for ever.
Declared facility(FacilityDecl<NoArgs> decl) {
  return facility<NoArgs>(std::move(decl));
}

// Builds on facility(): the operation's own arguments are nested in OnWindow beside the label, and
// its `run` receives the resolved window and those arguments alone.
template <typename Fields>
Declared window_operation(WindowOperation<Fields> op) {
  return facility<OnWindow<Fields>>({
      .name = op.name,
      .args = on_window_fields(std::move(op.args)),
      .run =
          [run = std::move(op.run)](const Desk& desk, const OnWindow<Fields>& call,
                                    const CallContext& context) {
            const std::string& window = target_window_label(call.label, context);
            // Checked here once for all window operations, so their runners can use `window`
            // without asking again.
            if (!desk.shell.has_window(window)) return Answer::failure("window not found");
            return run(desk, window, call.args);
          },
  });
}
// The counterpart of the facility() overload above, for operations that take nothing but the
// window.
Declared window_operation(WindowOperation<NoArgs> op) {
  return window_operation<NoArgs>(std::move(op));
}

// The page gets the position, size and scale; `primary` is left out.
Json monitor_json(const MonitorArea& area) {
  return Json{{"x", area.x},
              {"y", area.y},
              {"width", area.width},
              {"height", area.height},
              {"scale", area.scale}};
}

// Menu items as the page sends them: `id` and `text` text, `enabled` a boolean when given.
std::optional<std::vector<MenuEntry>> menu_entries(const Json& items) {
  // One bad item refuses the whole menu, so the page never gets a menu with entries missing. An
  // empty list is accepted and gives an empty result, which is not the same as nullopt.
  std::vector<MenuEntry> entries;
  for (const Json& item : items) {
    if (!item.is_object()) return std::nullopt;
    auto id = item.find("id"), text = item.find("text"), enabled = item.find("enabled");
    if (id == item.end() || !id->is_string() || text == item.end() || !text->is_string())
      return std::nullopt;
    bool on = true;
    // A missing or null `enabled` means on. Another type, such as the number 0 or the text
    // "false", refuses the list instead of being converted.
    if (enabled != item.end() && !enabled->is_null()) {
      if (!enabled->is_boolean()) return std::nullopt;
      on = enabled->get<bool>();
    }
    entries.push_back({id->get<std::string>(), text->get<std::string>(), on});
  }
  return entries;
}

// Each facility's arguments, as the page names them in the table below.
struct Address {
  std::string url;
};
struct MenuAt {
  // Kept as raw Json, since the shape of the items is checked by menu_entries when the facility
  // runs.
  Json items;
  // Fractions are accepted here and rounded just before the menu opens.
  double x, y;
};
struct Size {
  double width, height;
};
struct Place {
  double x, y;
};
struct AboveOthers {
  bool above;
};

// Every facility, in the order docs/bridge.md lists them.
std::vector<Declared> declared_facilities() {
  // Built afresh on each call, so a caller may move the entries out.
  std::vector<Declared> table;
  table.push_back(facility({
      .name = "app_version",
      .run = [](const Desk&, NoArgs,
                const CallContext&) { return Answer::success(app_metadata::version); },
  }));
  table.push_back(facility({
      .name = "autostart_is_enabled",
      .run = [](const Desk& desk, NoArgs,
                const CallContext&) { return Answer::success(desk.autostart.is_enabled()); },
  }));
  table.push_back(facility({
      .name = "autostart_enable",
      .run = [](const Desk& desk, NoArgs,
                const CallContext&) { return Answer::of(desk.autostart.enable()); },
  }));
  table.push_back(facility({
      .name = "autostart_disable",
      .run = [](const Desk& desk, NoArgs,
                const CallContext&) { return Answer::of(desk.autostart.disable()); },
  }));
  table.push_back(facility<Address>({
      .name = "open_url",
      .args = {arg("url", &Address::url)},
      .run =
          [](const Desk& desk, const Address& args, const CallContext&) {
            // The address comes from the page, so the rule is applied before the desktop is asked
            // to open anything.
            if (!url_may_open(args.url))
              return Answer::failure("not allowed to open this address: " + args.url);
            return Answer::of(desk.shell.open_uri(args.url));
          },
  }));
  table.push_back(facility({
      .name = "release_url",
      .run =
          [](const Desk& desk, NoArgs, const CallContext&) {
            // The page fetches the release itself; an invalid override must read as unreachable.
            if (!desk.release.valid || desk.release.value.empty())
              return Answer::failure("release address not set");
            return Answer::success(desk.release.value);
          },
  }));
  // On the caller's own window, at the place it gives.
  table.push_back(facility<MenuAt>({
      .name = "menu_popup",
      .args = {arg("items", &MenuAt::items), arg("x", &MenuAt::x), arg("y", &MenuAt::y)},
      .start =
          [](const Desk& desk, const MenuAt& args, const CallContext& context, Reply reply) {
            // Each refusal replies and returns before the menu opens, so a call is answered either
            // here or by the menu's callback, not by both.
            auto entries = menu_entries(args.items);
            if (!entries)
              return reply(Answer::failure(
                  "invalid args `items` for `menu_popup`: each item needs text `id` and `text`"));
            // Must precede the rounding: lround has no defined result for NaN or infinity.
            if (!std::isfinite(args.x) || !std::isfinite(args.y))
              return reply(
                  Answer::failure("invalid args for `menu_popup`: the place must be finite"));
            if (!desk.shell.has_window(context.window_label))
              return reply(Answer::failure("window not found"));
            // lround takes halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11. The
            // callback holds its own copy of `reply`, because it may run after this function has
            // returned.
            desk.shell.popup_menu(
                context.window_label, *entries, static_cast<int>(std::lround(args.x)),
                static_cast<int>(std::lround(args.y)), [reply](std::optional<std::string> chosen) {
                  // Closing the menu without a choice is a success with null, not a failure.
                  reply(Answer::success(chosen ? Json(*chosen) : Json(nullptr)));
                });
          },
  }));
  table.push_back(facility({
      .name = "window_list",
      .run =
          [](const Desk& desk, NoArgs, const CallContext&) {
            Json labels = Json::array();
            // Labels come out in the order of window_labels::all, whatever order the windows were
            // opened in.
            for (auto label : window_labels::all)
              if (desk.shell.has_window(label)) labels.push_back(label);
            return Answer::success(std::move(labels));
          },
  }));
  table.push_back(window_operation({
      .name = "window_current_monitor",
      .run =
          [](const Desk& desk, const std::string& window, NoArgs) {
            auto area = desk.shell.monitor_of(window);
            // A window with no known monitor answers null; the failure is kept for a window that
            // does not exist.
            return Answer::success(area ? monitor_json(*area) : Json(nullptr));
          },
  }));
  // The island's own monitor, whichever window asks.
  table.push_back(facility({
      .name = "window_docking_monitor",
      .run =
          [](const Desk& desk, NoArgs, const CallContext&) {
            // Read once and kept: the index found below is used on this same vector, so a second
            // read could make it point at another monitor.
            const std::vector<MonitorArea> monitors = desk.shell.monitors();
            // The island may not exist; the frame is asked for only when it does, and
            // docking_monitor is otherwise given no frame to go by.
            std::optional<ScreenRect> island = desk.shell.has_window(window_labels::island)
                                                   ? desk.shell.placed_frame(window_labels::island)
                                                   : std::nullopt;
            std::optional<std::size_t> docking = docking_monitor(island, monitor_rects(monitors));
            return Answer::success(docking ? monitor_json(monitors[*docking]) : Json(nullptr));
          },
  }));
  table.push_back(window_operation({
      .name = "window_scale_factor",
      .run = [](const Desk& desk, const std::string& window,
                NoArgs) { return Answer::success(desk.shell.scale(window)); },
  }));
  table.push_back(window_operation({
      .name = "window_inner_size",
      .run =
          [](const Desk& desk, const std::string& window, NoArgs) {
            // The shell gives a logical size and the page gets it multiplied by the scale: 400 by
            // 300 at scale 2 is reported as 800 by 600.
            int scale = desk.shell.scale(window);
            LogicalSize size = desk.shell.inner_size(window);
            return Answer::success(
                Json{{"width", size.width * scale}, {"height", size.height * scale}});
          },
  }));
  table.push_back(window_operation<Size>({
      .name = "window_set_size",
      .args = {arg("width", &Size::width), arg("height", &Size::height)},
      .run =
          [](const Desk& desk, const std::string& window, const Size& args) {
            std::string rejection;
            // The shell is given the size the rule returns, not the page's raw numbers. When the
            // rule returns nothing, `rejection` holds the reason and the window is left as it was.
            auto size = window_size_rule(args.width, args.height, desk.shell.scale(window),
                                         desk.shell.screen_size(window), rejection);
            if (!size) return Answer::failure(rejection);
            desk.shell.resize(window, *size);
            return Answer::success();
          },
  }));
  table.push_back(window_operation<Place>({
      .name = "window_set_position",
      .args = {arg("x", &Place::x), arg("y", &Place::y)},
      .run =
          [](const Desk& desk, const std::string& window, const Place& args) {
            std::string rejection;
            // Follows the same pattern as the size, but the rule is not given the screen size.
            auto at = window_position_rule(args.x, args.y, desk.shell.scale(window), rejection);
            if (!at) return Answer::failure(rejection);
            desk.shell.move(window, *at);
            return Answer::success();
          },
  }));
  table.push_back(window_operation<AboveOthers>({
      .name = "window_set_always_on_top",
      .args = {arg("alwaysOnTop", &AboveOthers::above)},
      .run =
          [](const Desk& desk, const std::string& window, const AboveOthers& args) {
            desk.shell.set_above(window, args.above);
            return Answer::success();
          },
  }));
  using Op = void (DesktopShell::*)(std::string_view);
  // Operations that need only the window's label. A further one of this kind takes a row here and
  // no runner of its own.
  const std::pair<std::string_view, Op> plain_ops[] = {
      {"window_set_focus", &DesktopShell::focus},
      {"window_show", &DesktopShell::show},
      {"window_hide", &DesktopShell::hide},
      {"window_restore", &DesktopShell::restore},
      {"window_start_drag", &DesktopShell::start_drag}};
  // Plain copies: a structured binding cannot be captured by every compiler the project uses.
  for (const auto& plain : plain_ops) {
    // Captured by value, because the runner outlives both the loop and `plain_ops`. The names are
    // views of string literals, which stay valid after the array is gone.
    Op op = plain.second;
    table.push_back(window_operation({
        .name = plain.first,
        .run =
            [op](const Desk& desk, const std::string& window, NoArgs) {
              (desk.shell.*op)(window);
              // The shell's functions return nothing, so success means that the call was made, not
              // that the desktop carried it out.
              return Answer::success();
            },
    }));
  }
  return table;
}

}  // namespace

std::vector<Facility> make_facility_table(DesktopShell& shell, const Autostart& autostart,
                                          const EndpointSetting& release) {
  // All runners share this one desk and keep it alive for as long as any of them exists. That does
  // not extend to the shell and the autostart it refers to, which the caller must keep.
  auto desk = std::make_shared<const Desk>(Desk{shell, autostart, release});
  std::vector<Facility> table;
  // The declarations are a temporary held for the length of the loop, so their arguments and
  // runners are moved out rather than copied.
  for (Declared& declared : declared_facilities())
    table.push_back({declared.spec.name, std::move(declared.spec.args),
                     [desk, run = std::move(declared.run)](
                         const Args& args, const CallContext& context, Reply reply) {
                       run(*desk, args, context, std::move(reply));
                     }});
  return table;
}

// Needs no shell, because the desk enters a runner only when it is called; the runners built along
// with the specs are dropped here without being used.
std::vector<FacilitySpec> shell_facility_specs() {
  std::vector<FacilitySpec> specs;
  for (Declared& declared : declared_facilities()) specs.push_back(std::move(declared.spec));
  return specs;
}

}  // namespace twl
