#include "platform/linux/gui/shell.h"

#include <gdk/gdkx.h>

#include <chrono>
#include <string>
#include <utility>

#include "core/app_metadata.h"
#include "platform/linux/gui/bridge_reply.h"
#include "platform/linux/gui/page_scheme.h"
#include "platform/linux/gui/pointer_drag.h"
#include "platform/linux/gui/status_icon_tray.h"
#include "platform/linux/gui/status_notifier_item.h"
#include "platform/linux/gui/text_scale_gtk.h"
#include "platform/linux/gui/tray_menu.h"
#include "platform/linux/user_folders.h"

namespace twl {
namespace {

bool in_wayland_session() {
  const char* display = g_getenv("WAYLAND_DISPLAY");
  return (display && *display) || g_strcmp0(g_getenv("XDG_SESSION_TYPE"), "wayland") == 0;
}

Result<std::string> bridge_source(std::string_view label) {
  GBytes* bytes = g_resources_lookup_data("/app/tidewell/shell/bridge.js",
                                          G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) return Error{"the bridge script is missing from the executable"};
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string source = "const TWL_LABEL = " + encode_json(Json(label)) + ";\n";
  source.append(data, size);
  g_bytes_unref(bytes);
  return "{\n" + source + "\n}";
}

void open_externally(const char* uri) {
  if (!url_may_open(uri)) return;
  g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
}

// The pages never leave the bundle; a link the user follows opens in the default browser.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_page_uri(uri) || g_strcmp0(uri, "about:blank") == 0)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
    open_externally(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                         gpointer developer) {
  return !GPOINTER_TO_INT(developer);  // no reload or inspect menu for users
}

gboolean on_delete_hides(GtkWidget* widget, GdkEvent*, gpointer) {
  gtk_widget_hide(widget);
  return TRUE;
}

gboolean on_delete_ignored(GtkWidget*, GdkEvent*, gpointer) {
  return TRUE;
}

void update_native(ShellWindow* w) {
  GdkWindow* gdk = w->window ? gtk_widget_get_window(GTK_WIDGET(w->window)) : nullptr;
  w->xid = gdk && GDK_IS_X11_WINDOW(gdk) ? static_cast<NativeWindow>(GDK_WINDOW_XID(gdk)) : 0;
  if (w->window) w->scale = gtk_widget_get_scale_factor(GTK_WIDGET(w->window));
}

void on_realize(GtkWidget*, gpointer data) {
  update_native(static_cast<ShellWindow*>(data));
}
void on_show(GtkWidget*, gpointer data) {
  static_cast<ShellWindow*>(data)->visible = true;
}
void on_hide(GtkWidget*, gpointer data) {
  static_cast<ShellWindow*>(data)->visible = false;
}
void on_scale(GObject*, GParamSpec*, gpointer data) {
  update_native(static_cast<ShellWindow*>(data));
}
void on_destroy(GtkWidget*, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->visible = false;
  w->xid = 0;
  w->window = nullptr;
  w->view = nullptr;
}

void load_waiting_page(ShellWindow* w) {
  if (w->waiting_uri.empty() || !w->view) return;
  const std::string uri = std::exchange(w->waiting_uri, {});
  webkit_web_view_load_uri(w->view, uri.c_str());
}
void load_waiting_page_after(ShellWindow* w, std::chrono::milliseconds delay) {
  if (w->waiting_uri.empty()) return;
  g_timeout_add(
      static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        load_waiting_page(static_cast<ShellWindow*>(data));
        return G_SOURCE_REMOVE;
      },
      w);
}
void on_shown_load_page(GtkWidget*, gpointer data) {
  load_waiting_page(static_cast<ShellWindow*>(data));
}
// The window the page waits for: shown, or its own page loaded.
void on_other_shown(GtkWidget*, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  load_waiting_page_after(w, w->start.delay);
}
void on_other_loaded(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  if (event == WEBKIT_LOAD_FINISHED) load_waiting_page_after(w, w->start.fallback);
}

void run_delivery(WebKitWebView* view, std::string_view event, std::string_view payload_json) {
  std::string script = "window.__TWL_DELIVER__ && window.__TWL_DELIVER__(" +
                       encode_json(Json(event)) + ", " + std::string(payload_json) + ");";
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

// A page has no bridge before it loads: its events wait for it (PageEventQueue).
void on_own_page_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  if (event == WEBKIT_LOAD_STARTED) w->events.loading();
  if (event != WEBKIT_LOAD_FINISHED) return;
  for (const PageEvent& kept : w->events.loaded()) run_delivery(view, kept.name, kept.payload_json);
}

// The benchmark's yardstick: a bare message echo in the same view as the bridge.
void add_bench_echo(WebKitUserContentManager* content) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "echo", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::echo",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer) -> gboolean {
                     webkit_script_message_reply_return_value(reply, value);
                     return TRUE;
                   }),
                   nullptr);
}

struct ScriptMessageTarget {
  GtkShell* shell;
  ShellWindow* window;
};

struct PopupState {
  std::function<void(std::optional<std::string>)> done;
  GtkWidget* menu;
  std::optional<std::string> chosen;
};

void on_item_activate(GtkMenuItem* item, gpointer data) {
  auto* state = static_cast<PopupState*>(data);
  state->chosen = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "twl-id"));
}

gboolean answer_popup(gpointer data) {
  auto* state = static_cast<PopupState*>(data);
  state->done(state->chosen);
  // Closed for good: each popup is a menu and an X window of its own.
  gtk_widget_destroy(state->menu);
  delete state;
  return G_SOURCE_REMOVE;
}

void on_menu_deactivate(GtkMenuShell* menu, gpointer data) {
  // The chosen item's "activate" comes after "deactivate": answer once both are through.
  g_idle_add(answer_popup, data);
  g_signal_handlers_disconnect_by_data(menu, data);
}

Result<TrayRelabel> create_tray_icon(GdkPixbuf* icon, const TrayTexts& texts, GtkMenu* menu,
                                     const TrayHandlers& handlers) {
  // A StatusNotifierItem host draws its own icons (and often shows XEmbed ones through a proxy
  // as well): one icon only, the item, when a watcher runs.
  if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    // An item the watcher refuses leaves the user the XEmbed icon, nothing to act on: not said.
    if (status_notifier_watcher_present(bus)) {
      if (Result<TrayRelabel> item = create_status_notifier_item(bus, icon, texts, menu, handlers))
        return item;
    }
  }
  return create_status_icon_tray(icon, texts.tooltip, menu, handlers);
}

}  // namespace

GtkShell::GtkShell(DeveloperSwitches switches)
    : switches_(std::move(switches)), wayland_session_(in_wayland_session()) {}

Result<void> GtkShell::create_context() {
  // One context and one data manager for both windows: one origin, one local storage that
  // survives restarts.
  // The folders' rule is the program's own (user_folders.h), so that the store sits in the same
  // home as the language file; the toolkit's only when no home is known at all.
  std::string data_base = user_data_dir(), cache_base = user_cache_dir();
  if (data_base.empty()) data_base = g_get_user_data_dir();
  if (cache_base.empty()) cache_base = g_get_user_cache_dir();
  std::string data_dir = data_base + "/" + app_metadata::identifier + "/webview";
  std::string cache_dir = cache_base + "/" + app_metadata::identifier + "/webview";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (!context_) return Error{"the webview context cannot be created"};
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // A missing icon stops the tray's creation, which reports it.
  if (Result<GdkPixbuf*> icon = load_app_icon()) {
    gtk_window_set_default_icon(*icon);  // every window shows the application icon
    g_object_unref(*icon);
  }
  register_page_scheme(context_, switches_.ui_dir);

  // One settings object for every view, with the engine's own acceleration policy. Where the GL
  // renderer is a software one the whole process draws without compositing instead
  // (rendering_probe.h); the island's transparent corners clear on that path too.
  settings_ = webkit_settings_new();
  g_object_set(settings_, "enable-developer-extras", switches_.console,
               "enable-write-console-messages-to-stdout", switches_.console,
               "javascript-can-open-windows-automatically", FALSE, nullptr);
  return {};
}

Result<void> GtkShell::create_window_with_start(const WindowRow& row, const PageStart& start) {
  if (!context_) {
    if (Result<void> made = create_context(); !made) return made;
  }
  ShellWindow& w = windows_.emplace_back();
  w.label = std::string(row.label);
  Result<WebKitUserContentManager*> content = bridge_content(w);
  if (!content) return content.error();
  if (Result<void> made = create_view(w, row, *content); !made) return made;
  create_toplevel(w, row);
  follow_toplevel(w, row.on_close);
  start_page(w, row, start);
  return {};
}

Result<WebKitUserContentManager*> GtkShell::bridge_content(ShellWindow& w) {
  Result<std::string> source = bridge_source(w.label);
  if (!source) return source.error();
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "twl",
                                                                              nullptr)) {
    g_object_unref(content);
    return Error{"the bridge cannot be registered"};
  }
  auto* target = new ScriptMessageTarget{this, &w};
  // Freed with the handler, when the content manager goes with its view.
  g_signal_connect_data(
      content, "script-message-with-reply-received::twl", G_CALLBACK(on_script_message), target,
      +[](gpointer data, GClosure*) { delete static_cast<ScriptMessageTarget*>(data); },
      GConnectFlags{});
  if (switches_.bench_echo) add_bench_echo(content);
  WebKitUserScript* script =
      webkit_user_script_new(source->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  return content;
}

Result<void> GtkShell::create_view(ShellWindow& w, const WindowRow& row,
                                   WebKitUserContentManager* content) {
  // Later views are related to the first so that all share one web process.
  WebKitSettings* settings = settings_for_text_scale(settings_, row);
  auto* object = static_cast<GObject*>(
      first_view_ ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first_view_,
                                 "user-content-manager", content, "settings", settings, nullptr)
                  : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                 "user-content-manager", content, "settings", settings, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  if (!object) return Error{"the webview cannot be created"};
  w.view = WEBKIT_WEB_VIEW(object);
  zoom_text_only_if_asked(w.view, row);
  if (!first_view_) first_view_ = w.view;
  g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(w.view, "context-menu", G_CALLBACK(on_context_menu),
                   GINT_TO_POINTER(switches_.console));
  g_signal_connect(w.view, "load-changed", G_CALLBACK(on_own_page_load), &w);
  return {};
}

void GtkShell::create_toplevel(ShellWindow& w, const WindowRow& row) {
  // A Wayland compositor places a managed X11 window itself and ignores its later moves (Weston
  // does): there the floating frameless window is override-redirect, placed and kept above by
  // this program alone; GTK makes that window so from its creation, as the compositor expects.
  const bool self_placed = wayland_session_ && row.above && !row.decorated;
  GtkWidget* window = gtk_window_new(self_placed ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  w.window = GTK_WINDOW(window);
  gtk_window_set_title(w.window, texts_.title_of(row.label).c_str());
  const LogicalSize size = text_scaled_window_size(row);
  gtk_window_set_default_size(w.window, size.width, size.height);
  gtk_window_set_resizable(w.window, row.resizable);
  gtk_window_set_decorated(w.window, row.decorated);
  gtk_window_set_keep_above(w.window, row.above);
  gtk_window_set_skip_taskbar_hint(w.window, row.skip_taskbar);
  gtk_window_set_skip_pager_hint(w.window, row.skip_taskbar);
  if (row.centred) gtk_window_set_position(w.window, GTK_WIN_POS_CENTER);
  if (!row.resizable) gtk_widget_set_size_request(GTK_WIDGET(w.view), size.width, size.height);
  if (row.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window)))
      gtk_widget_set_visual(window, visual);
    gtk_widget_set_app_paintable(window, TRUE);
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(w.view, &clear);
  }
  // Realized while hidden: native code and the setup step need the handle before it shows.
  gtk_widget_realize(window);
  if (!row.resizable && row.decorated) {
    // Minimisable and closable, but neither resizable nor maximisable: the frame offers only
    // what the window table grants.
    gdk_window_set_functions(
        gtk_widget_get_window(window),
        static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(w.view));
  gtk_widget_show(GTK_WIDGET(w.view));
}

void GtkShell::follow_toplevel(ShellWindow& w, OnClose on_close) {
  GtkWidget* window = GTK_WIDGET(w.window);
  // A window that a close request destroyed could never be shown again in this run.
  g_signal_connect(window, "delete-event",
                   G_CALLBACK(on_close == OnClose::Hide ? on_delete_hides : on_delete_ignored),
                   nullptr);
  g_signal_connect(window, "realize", G_CALLBACK(on_realize), &w);
  g_signal_connect(window, "show", G_CALLBACK(on_show), &w);
  g_signal_connect(window, "hide", G_CALLBACK(on_hide), &w);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(on_scale), &w);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &w);
  // Realized before these were connected: the handle is read once now.
  update_native(&w);
}

void GtkShell::start_page(ShellWindow& w, const WindowRow& row, const PageStart& start) {
  std::string uri = std::string(page_origin) + std::string(row.path);
  ShellWindow* other = start.after_shown.empty() ? nullptr : find(start.after_shown);
  if (!other || !other->view) {
    webkit_web_view_load_uri(w.view, uri.c_str());
    return;
  }
  w.waiting_uri = std::move(uri);
  w.start = start;
  g_signal_connect(w.window, "show", G_CALLBACK(on_shown_load_page), &w);
  g_signal_connect(other->window, "show", G_CALLBACK(on_other_shown), &w);
  g_signal_connect(other->view, "load-changed", G_CALLBACK(on_other_loaded), &w);
}

ShellWindow* GtkShell::find(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label && w.window) return &w;
  return nullptr;
}

GtkWindow* GtkShell::window(std::string_view label) {
  ShellWindow* w = find(label);
  return w ? w->window : nullptr;
}

void GtkShell::show(std::string_view label) {
  if (GtkWindow* w = window(label)) gtk_widget_show(GTK_WIDGET(w));
}

void GtkShell::hide(std::string_view label) {
  if (GtkWindow* w = window(label)) gtk_widget_hide(GTK_WIDGET(w));
}

void GtkShell::present(std::string_view label) {
  GtkWindow* w = window(label);
  if (!w) return;
  gtk_widget_show(GTK_WIDGET(w));
  gtk_window_deiconify(w);
  gtk_window_present(w);
}

void GtkShell::restore(std::string_view label) {
  if (GtkWindow* w = window(label)) gtk_window_deiconify(w);
}

void GtkShell::focus(std::string_view label) {
  if (GtkWindow* w = window(label); w && gtk_widget_get_visible(GTK_WIDGET(w)))
    gtk_window_present(w);
}

void GtkShell::set_above(std::string_view label, bool above) {
  if (GtkWindow* w = window(label)) gtk_window_set_keep_above(w, above);
}

int GtkShell::scale(std::string_view label) {
  GtkWindow* w = window(label);
  return w ? gtk_widget_get_scale_factor(GTK_WIDGET(w)) : 1;
}

std::optional<MonitorArea> GtkShell::monitor_of(std::string_view label) {
  GtkWindow* w = window(label);
  if (!w) return std::nullopt;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  if (!monitor) return std::nullopt;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  int scale = gdk_monitor_get_scale_factor(monitor);
  return MonitorArea{area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                     scale};
}

std::optional<ScreenRect> GtkShell::placed_frame(std::string_view label) {
  ShellWindow* w = find(label);
  if (!w || !w->placed) return std::nullopt;
  // Where the window system last put it, or, while it is hidden, where it goes when shown.
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(w->window, &x, &y);
  gtk_window_get_size(w->window, &width, &height);
  const int s = gtk_widget_get_scale_factor(GTK_WIDGET(w->window));
  return ScreenRect{x * s, y * s, (x + width) * s, (y + height) * s};
}

std::vector<MonitorArea> GtkShell::monitors() {
  return read_monitors(gdk_display_get_default());
}

void GtkShell::set_monitors_changed_handler(std::function<void()> handler) {
  monitor_watch_.reset();
  monitor_watch_ = std::make_unique<MonitorWatch>(gdk_display_get_default(), std::move(handler));
}

LogicalSize GtkShell::inner_size(std::string_view label) {
  int width = 0, height = 0;
  if (GtkWindow* w = window(label)) gtk_window_get_size(w, &width, &height);
  return {width, height};
}

LogicalSize GtkShell::screen_size(std::string_view label) {
  GtkWindow* w = window(label);
  GdkScreen* screen = w ? gtk_widget_get_screen(GTK_WIDGET(w)) : gdk_screen_get_default();
  GdkWindow* root = gdk_screen_get_root_window(screen);
  return {gdk_window_get_width(root), gdk_window_get_height(root)};
}

void GtkShell::resize(std::string_view label, LogicalSize size) {
  ShellWindow* w = find(label);
  if (!w) return;
  if (!gtk_window_get_resizable(w->window))
    gtk_widget_set_size_request(GTK_WIDGET(w->view), size.width, size.height);
  gtk_window_resize(w->window, size.width, size.height);
}

void GtkShell::move(std::string_view label, LogicalPoint at) {
  ShellWindow* w = find(label);
  if (!w) return;
  w->placed = true;
  gtk_window_move(w->window, at.x, at.y);
}

void GtkShell::start_drag(std::string_view label) {
  GtkWindow* w = window(label);
  if (!w) return;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  // The page asks after its own press and move: a flick may already have let go. A move started
  // then would follow the pointer until the next click, with no release to end it.
  if (!primary_button_down(pointer)) return;
  // No window manager moves an override-redirect window: it follows the pointer by our hand.
  if (gtk_window_get_window_type(w) == GTK_WINDOW_POPUP) return start_pointer_drag(w);
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(w, 1, x, y, GDK_CURRENT_TIME);
}

void GtkShell::popup_menu(std::string_view label, const std::vector<MenuEntry>& entries, int x,
                          int y, std::function<void(std::optional<std::string>)> done) {
  ShellWindow* caller = find(label);
  if (!caller || !caller->view) return done(std::nullopt);
  GtkWidget* menu = gtk_menu_new();
  auto* state = new PopupState{std::move(done), menu, std::nullopt};
  for (const MenuEntry& item : entries) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
    g_object_set_data_full(G_OBJECT(entry), "twl-id", g_strdup(item.id.c_str()), g_free);
    gtk_widget_set_sensitive(entry, item.enabled);
    g_signal_connect(entry, "activate", G_CALLBACK(on_item_activate), state);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_menu_deactivate), state);
  GdkRectangle at{x, y, 1, 1};
  // The page's right click reached us as a message, not as an event: give the menu a stand-in
  // press on the caller's window so it can take its grab with the right device.
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(caller->view));
  GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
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

NativeWindow GtkShell::native_window(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label) return w.xid.load();
  return 0;
}

std::optional<double> GtkShell::scale_factor(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label && w.xid.load() != 0) return w.scale.load();
  return std::nullopt;
}

bool GtkShell::is_visible(std::string_view label) {
  for (auto& w : windows_)
    if (label == w.label) return w.visible.load();
  return false;
}

void GtkShell::deliver(const std::string& event, const std::string& payload_json) {
  for (auto& w : windows_) {
    if (!w.view) continue;
    if (starts_held_page(w.start, event)) load_waiting_page(&w);
    if (w.events.accept(event, payload_json)) run_delivery(w.view, event, payload_json);
  }
}

void GtkShell::post(std::function<void()> work) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<std::function<void()>*>(data);
        (*pending)();
        delete pending;
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)));
}

Result<void> GtkShell::open_uri(const std::string& uri) {
  GError* failure = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure)) return {};
  Error error{failure ? failure->message : "no application for this address"};
  g_clear_error(&failure);
  return error;
}

Result<void> GtkShell::create_tray(const TrayHandlers& handlers) {
  if (tray_menu_) return Error{"the tray icon exists already"};
  GtkMenu* menu = build_tray_menu(handlers, texts_.tray.quit);
  if (!menu) return Error{"the tray menu cannot be created"};
  Result<GdkPixbuf*> icon = load_app_icon();
  if (!icon) return icon.error();
  Result<TrayRelabel> relabel = create_tray_icon(*icon, texts_.tray, menu, handlers);
  if (!relabel) return relabel.error();
  tray_menu_ = menu;
  relabel_tray_ = std::move(relabel).value();
  return {};
}

void GtkShell::set_texts(const ShellTexts& texts) {
  texts_ = texts;
  for (ShellWindow& w : windows_)
    if (w.window) gtk_window_set_title(w.window, texts_.title_of(w.label).c_str());
  if (tray_menu_) relabel_tray_menu(tray_menu_, texts_.tray.quit);
  if (relabel_tray_) relabel_tray_(texts_.tray);
}

void GtkShell::run() {
  gtk_main();
}

gboolean GtkShell::on_script_message(WebKitUserContentManager*, JSCValue* value,
                                     WebKitScriptMessageReply* reply, gpointer data) {
  auto* target = static_cast<ScriptMessageTarget*>(data);
  ShellWindow& caller = *target->window;
  auto* pending = new BridgeReply(value, reply);
  auto answer = [pending](const Answer& a) { BridgeReply::send(pending, a); };
  PageMessage message{
      caller.label, caller.view && is_page_uri(webkit_web_view_get_uri(caller.view)), {}};
  GBytes* bytes = jsc_value_is_string(value) ? jsc_value_to_string_as_bytes(value) : nullptr;
  gsize size = 0;
  const char* text = bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : nullptr;
  if (bytes) message.text = std::string_view(text ? text : "", size);
  if (target->shell->handler_)
    target->shell->handler_(message, answer);
  else
    answer(Answer::failure("not allowed"));
  if (bytes) g_bytes_unref(bytes);
  return TRUE;
}

}  // namespace twl
