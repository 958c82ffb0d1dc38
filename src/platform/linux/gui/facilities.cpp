/*
 * Carries out the commands a page sends to the native shell and answers each through its reply
 * object. The entry point checks the argument shape, then sends the popup menu down a path of its
 * own, because that answer waits for the user; other commands compute an answer at once. Argument
 * errors travel as exceptions to the entry point, which turns them into failure answers. Sizes and
 * positions are reported to pages in physical pixels, while GTK works in logical ones, so the
 * window's or monitor's scale factor is applied on the way.
 */
#include "platform/linux/gui/facilities.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/endpoints.h"
#include "core/app_metadata.h"
#include "core/shell_facilities.h"

namespace twl {
namespace {

// Thrown for unusable arguments and caught in run_shell_facility, where the text becomes the
// failure answer. It must be thrown before the reply is sent, since the handler sends it.
struct BadArgs {
  std::string text;
};

// Yields a shared null value when args is not an object or lacks the key, so callers need only
// test the type. Otherwise the reference points into args and is valid only as long as args is.
const Json& member(const Json& args, const char* key) {
  static const Json none;
  if (!args.is_object()) return none;
  auto it = args.find(key);
  return it == args.end() ? none : *it;
}

double number_arg(std::string_view facility, const Json& args, const char* key) {
  const Json& v = member(args, key);
  // Infinities and NaN are refused too, because callers go on to round or scale the number.
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw BadArgs{"invalid args `" + std::string(key) + "` for `" + std::string(facility) +
                  "`: expected a number"};
  return v.get<double>();
}

// The target window: the caller's own, or the one `label` names.
ShellWindow& target_window(Shell& shell, ShellWindow& caller, const Json& args) {
  const Json& label = member(args, "label");
  // A missing label and an explicit null look alike here, and both mean the caller's own window.
  if (label.is_null()) {
    if (!caller.window) throw BadArgs{"window not found"};
    return caller;
  }
  if (!label.is_string()) throw BadArgs{"window not found"};
  ShellWindow* w = shell.find(label.get<std::string>());
  if (!w) throw BadArgs{"window not found"};
  return *w;
}

int scale_of(const ShellWindow& w) {
  return gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
}

// The whole screen (every monitor), in GTK's logical pixels.
LogicalSize screen_size(ShellWindow& w) {
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(w.window)));
  return {gdk_window_get_width(root), gdk_window_get_height(root)};
}

// Answers in physical pixels: a monitor of 1920 by 1080 logical pixels at scale 2 is reported as
// 3840 by 2160. The result is JSON null when the window has no GDK window yet or no monitor is
// found.
Json monitor_of(ShellWindow& w) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  int scale = gdk_monitor_get_scale_factor(monitor);
  Json answer = Json::object();
  answer["x"] = area.x * scale;
  answer["y"] = area.y * scale;
  answer["width"] = area.width * scale;
  answer["height"] = area.height * scale;
  answer["scale"] = scale;
  return answer;
}

// Lives on the heap from the building of the menu until answer_popup deletes it, as the signal
// handlers need it after popup_menu has returned. An empty choice means the menu closed without a
// selection.
struct PopupState {
  BridgeReply* reply;
  GtkWidget* menu;
  std::optional<std::string> chosen;
};

void on_item_activate(GtkMenuItem* item, gpointer data) {
  auto* state = static_cast<PopupState*>(data);
  // The id is copied into the state because the string belongs to the menu item and is freed with
  // it.
  state->chosen = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "twl-id"));
}

gboolean answer_popup(gpointer data) {
  auto* state = static_cast<PopupState*>(data);
  // The reply is consumed here, and a menu dismissed without a choice is answered with a
  // successful null rather than a failure.
  BridgeReply::send(state->reply,
                    Answer::success(state->chosen ? Json(*state->chosen) : Json(nullptr)));
  // Closed for good: each popup is a menu and an X window of its own.
  gtk_widget_destroy(state->menu);
  delete state;
  return G_SOURCE_REMOVE;
}

void on_menu_deactivate(GtkMenuShell* menu, gpointer data) {
  // The chosen item's "activate" comes after "deactivate": answer once both are through.
  g_idle_add(answer_popup, data);
  // Only the handlers on the menu itself go, so a second "deactivate" cannot queue another answer
  // for a state already deleted. The items keep their "activate" handlers, which still have to
  // record the choice.
  g_signal_handlers_disconnect_by_data(menu, data);
}

// Until the menu is complete, errors are thrown and the reply is left for run_shell_facility to
// answer. Once the menu is shown, the reply belongs to the popup state and answer_popup sends it.
void popup_menu(ShellWindow& caller, const Json& args, BridgeReply* reply) {
  const Json& items = member(args, "items");
  if (!items.is_array()) throw BadArgs{"invalid args `items` for `menu_popup`: expected an array"};
  double x = number_arg("menu_popup", args, "x");
  double y = number_arg("menu_popup", args, "y");
  GtkWidget* menu = gtk_menu_new();
  auto* state = new PopupState{reply, menu, std::nullopt};
  for (const Json& item : items) {
    const Json& id = member(item, "id");
    const Json& text = member(item, "text");
    const Json& enabled = member(item, "enabled");
    if (!id.is_string() || !text.is_string() || !(enabled.is_null() || enabled.is_boolean())) {
      // The half-built menu and its state are released before throwing, since no signal will come
      // to do it. Deleting the state does not delete the reply, which is still needed for the
      // failure answer.
      gtk_widget_destroy(menu);
      delete state;
      throw BadArgs{"invalid args `items` for `menu_popup`: each item needs text `id` and `text`"};
    }
    GtkWidget* entry = gtk_menu_item_new_with_label(text.get<std::string>().c_str());
    g_object_set_data_full(G_OBJECT(entry), "twl-id", g_strdup(id.get<std::string>().c_str()),
                           g_free);
    // An item without "enabled" can be chosen; only an explicit false greys it out.
    gtk_widget_set_sensitive(entry, enabled.is_null() || enabled.get<bool>());
    g_signal_connect(entry, "activate", G_CALLBACK(on_item_activate), state);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_menu_deactivate), state);
  // The menu is anchored to a one-pixel rectangle in the view's coordinates, rounded to the
  // nearest pixel: 10.6 becomes 11.
  GdkRectangle at{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 1, 1};
  // The page's right click reached us as a message, not as an event: give the menu a stand-in
  // press on the caller's window so it can take its grab with the right device.
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(caller.view));
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
  // Freeing the event drops a reference to its window, so the event must be given one of its own.
  trigger->button.window = GDK_WINDOW(g_object_ref(window));
  trigger->button.send_event = TRUE;
  trigger->button.time = GDK_CURRENT_TIME;
  trigger->button.button = GDK_BUTTON_SECONDARY;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
    gdk_event_set_device(trigger, pointer);
  gtk_menu_popup_at_rect(GTK_MENU(menu), window, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, trigger);
  gdk_event_free(trigger);
  if (!gtk_widget_get_visible(menu)) {
    // The menu could not grab the pointer (another grab is active): it closed at once.
    g_signal_handlers_disconnect_by_data(menu, state);
    g_idle_add(answer_popup, state);
  }
}

// Hands the move over to the window manager. The pointer position is asked for in root coordinates
// because the page's request brings no button event to take it from.
void start_drag(ShellWindow& w) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(w.window, 1, x, y, GDK_CURRENT_TIME);
}

// Commands that concern no particular window come first, so they work whatever the label says. The
// rest need a target, resolved once before the comparisons; an unknown command with a bad label
// therefore reports the window as not found, not the command as unknown.
Answer run(Shell& shell, ShellWindow& caller, std::string_view name, const Json& args) {
  if (name == "app_version") return Answer::success(app_metadata::version);
  if (name == "release_url") {
    // The page fetches the release itself; an invalid override must read as unreachable.
    const EndpointSetting& release = endpoints().release;
    if (!release.valid || release.value.empty()) return Answer::failure("release address not set");
    return Answer::success(release.value);
  }
  if (name == "autostart_is_enabled") return Answer::success(shell.autostart().is_enabled());
  if (name == "autostart_enable" || name == "autostart_disable") {
    // Both calls report through a string, where empty means success.
    std::string error =
        name == "autostart_enable" ? shell.autostart().enable() : shell.autostart().disable();
    return error.empty() ? Answer::success() : Answer::failure(error);
  }
  if (name == "open_url") {
    const Json& url = member(args, "url");
    if (!url.is_string()) throw BadArgs{"invalid args `url` for `open_url`: expected text"};
    std::string text = url.get<std::string>();
    if (!url_may_open(text)) return Answer::failure("not allowed to open this address: " + text);
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) {
      std::string message = error ? error->message : "no application for this address";
      g_clear_error(&error);
      return Answer::failure(message);
    }
    return Answer::success();
  }
  if (name == "window_list") {
    Json labels = Json::array();
    for (auto& w : shell.windows())
      if (w.window) labels.push_back(w.label);
    return Answer::success(std::move(labels));
  }

  ShellWindow& w = target_window(shell, caller, args);
  GtkWindow* window = w.window;
  int scale = scale_of(w);
  if (name == "window_current_monitor") return Answer::success(monitor_of(w));
  if (name == "window_scale_factor") return Answer::success(scale);
  if (name == "window_inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    return Answer::success(Json{{"width", width * scale}, {"height", height * scale}});
  }
  if (name == "window_set_size") {
    double width = number_arg(name, args, "width");
    double height = number_arg(name, args, "height");
    std::string rejection;
    // An empty result means the size was refused, and the rule has put the explanation in the
    // rejection text. An accepted size goes to GTK as it stands, without further scaling.
    auto size = window_size_rule(width, height, scale, screen_size(w), rejection);
    if (!size) throw BadArgs{rejection};
    // GTK sizes a window that is not resizable from what its content requests, so a resize alone
    // would have no effect; the view's request has to change as well.
    if (!gtk_window_get_resizable(window))
      gtk_widget_set_size_request(GTK_WIDGET(w.view), size->width, size->height);
    gtk_window_resize(window, size->width, size->height);
    return Answer::success();
  }
  if (name == "window_set_position") {
    double x = number_arg(name, args, "x");
    double y = number_arg(name, args, "y");
    std::string rejection;
    auto at = window_position_rule(x, y, scale, rejection);
    if (!at) throw BadArgs{rejection};
    gtk_window_move(window, at->x, at->y);
    return Answer::success();
  }
  if (name == "window_set_always_on_top") {
    const Json& on = member(args, "alwaysOnTop");
    if (!on.is_boolean())
      throw BadArgs{
          "invalid args `alwaysOnTop` for `window_set_always_on_top`: expected a boolean"};
    gtk_window_set_keep_above(window, on.get<bool>());
    return Answer::success();
  }
  if (name == "window_set_focus") {
    // Presenting a hidden window would also show it, so a focus request leaves hidden windows
    // alone.
    if (gtk_widget_get_visible(GTK_WIDGET(window))) gtk_window_present(window);
    return Answer::success();
  }
  if (name == "window_show") {
    gtk_widget_show(GTK_WIDGET(window));
    return Answer::success();
  }
  if (name == "window_hide") {
    gtk_widget_hide(GTK_WIDGET(window));
    return Answer::success();
  }
  if (name == "window_restore") {
    gtk_window_deiconify(window);
    return Answer::success();
  }
  if (name == "window_start_drag") {
    start_drag(w);
    return Answer::success();
  }
  return Answer::failure(unknown_command_text(name));
}

}  // namespace

void run_shell_facility(Shell& shell, ShellWindow& caller, std::string_view name, const Json& args,
                        BridgeReply* reply) {
  try {
    // The shape is checked before dispatch, so a malformed request has no side effects.
    if (std::string shape = args_shape_rejection(name, args); !shape.empty()) throw BadArgs{shape};
    if (name == "menu_popup") {
      popup_menu(caller, args, reply);
      return;
    }
    // The answer is complete before the reply is handed over, so an exception thrown inside run
    // leaves the reply unused for the handler below.
    BridgeReply::send(reply, run(shell, caller, name, args));
  } catch (const BadArgs& bad) {
    BridgeReply::send(reply, Answer::failure(bad.text));
  }
}

}  // namespace twl
