#include "platform/linux/dbus_notification_monitor.h"

#include <gio/gio.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "core/async_runtime.h"
#include "core/markup_text.h"

namespace twl {
namespace {

constexpr const char* notify_rule =
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'";
constexpr int become_monitor_timeout_ms = 5000;

std::string clean_text(std::string_view text) {
  return bounded_text(valid_utf8_text(text), notification_text_limit);
}

void add_from_notify_call(NotificationStore& store, GDBusMessage* message) {
  GVariant* args = g_dbus_message_get_body(message);
  if (!args || !g_variant_is_of_type(args, G_VARIANT_TYPE("(susssasa{sv}i)"))) return;
  const char* app_name = nullptr;
  const char* summary = nullptr;
  const char* body = nullptr;
  GVariant* hints = nullptr;
  g_variant_get(args, "(&su&s&s&sas@a{sv}i)", &app_name, nullptr, nullptr, &summary, &body, nullptr,
                &hints, nullptr);
  std::optional<std::string> desktop_entry;
  if (GVariant* entry = g_variant_lookup_value(hints, "desktop-entry", G_VARIANT_TYPE_STRING)) {
    desktop_entry = g_variant_get_string(entry, nullptr);
    g_variant_unref(entry);
  }
  g_variant_unref(hints);
  store.add(notification_item_from_notify(app_name, summary, body, desktop_entry));
}

// Runs on GDBus's worker thread, and may still run just after its removal: its data is the
// store, which lives as long as the process. A monitor must never send anything, or the bus drops
// it, and GDBus would answer the calls it sees with an error: incoming calls stop here; replies and
// signals (the answer to BecomeMonitor among them) go on.
GDBusMessage* on_message(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                         gpointer data) {
  if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL)
    return message;
  if (g_strcmp0(g_dbus_message_get_interface(message), "org.freedesktop.Notifications") == 0 &&
      g_strcmp0(g_dbus_message_get_member(message), "Notify") == 0)
    add_from_notify_call(*static_cast<NotificationStore*>(data), message);
  g_object_unref(message);
  return nullptr;
}

void on_closed(GDBusConnection*, gboolean, GError*, gpointer data) {
  g_main_loop_quit(static_cast<GMainLoop*>(data));
}

// Said once each per process: the log stays readable while the monitor keeps trying.
void say_once(bool& said, const std::string& text) {
  if (said) return;
  said = true;
  std::fprintf(stderr, "tidewell: notifications: %s\n", text.c_str());
}

std::string message_of(GError*& error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// The session bus as its clients find it, but never launched on demand: a bus of our own would
// carry nobody's notifications.
std::string session_bus_address() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::string socket = std::string(runtime) + "/bus";
    if (g_file_test(socket.c_str(), G_FILE_TEST_EXISTS)) return "unix:path=" + socket;
  }
  return {};
}

enum class WatchEnd { dropped, failed, unsupported };

void tell_access(std::atomic<NotificationAccess>* access, NotificationAccess now) {
  if (access) access->store(now);
}

// One connection: watch until the bus drops it.
WatchEnd watch_once(NotificationStore& store, const NotificationMonitorOptions& options,
                    FirstAttempt& first, bool& said_failure, bool& said_unsupported) {
  GError* error = nullptr;
  std::string address = options.bus_address;
  if (address.empty()) address = session_bus_address();
  if (address.empty()) {
    say_once(said_failure, "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
    return WatchEnd::failed;
  }
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection) {
    say_once(said_failure, "cannot connect to the session bus: " + message_of(error));
    return WatchEnd::failed;
  }
  g_dbus_connection_set_exit_on_close(connection, FALSE);

  GMainContext* context = g_main_context_get_thread_default();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  guint filter = g_dbus_connection_add_filter(connection, on_message, &store, nullptr);
  gulong closed = g_signal_connect(connection, "closed", G_CALLBACK(on_closed), loop);

  const gchar* rules[] = {notify_rule, nullptr};
  GVariant* reply = g_dbus_connection_call_sync(
      connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
      "org.freedesktop.DBus.Monitoring", "BecomeMonitor", g_variant_new("(^asu)", rules, 0u),
      nullptr, G_DBUS_CALL_FLAGS_NONE, become_monitor_timeout_ms, nullptr, &error);
  WatchEnd end = WatchEnd::dropped;
  if (reply) {
    g_variant_unref(reply);
    tell_access(options.access, NotificationAccess::allowed);
    first.end();
    if (!g_dbus_connection_is_closed(connection)) g_main_loop_run(loop);
  } else {
    // The bus itself answered no: it has no monitoring, or not for us. Anything else (a
    // timeout, a dropped connection) is worth another try.
    bool refused = g_dbus_error_is_remote_error(error);
    std::string why = message_of(error);
    if (refused) {
      say_once(said_unsupported, "the session bus does not allow monitoring (" + why + ")");
      tell_access(options.access, NotificationAccess::refused);
      end = WatchEnd::unsupported;
    } else {
      // Retried in a moment, usually with success: nothing to tell the user yet.
      end = WatchEnd::failed;
    }
  }
  g_signal_handler_disconnect(connection, closed);
  g_dbus_connection_remove_filter(connection, filter);
  g_dbus_connection_close_sync(connection, nullptr, nullptr);
  g_object_unref(connection);
  g_main_loop_unref(loop);
  return end;
}

void run_monitor(NotificationStore& store, const NotificationMonitorOptions& options,
                 FirstAttempt& first) {
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  bool said_failure = false;
  bool said_unsupported = false;
  for (;;) {
    WatchEnd end = watch_once(store, options, first, said_failure, said_unsupported);
    first.end();
    if (end == WatchEnd::unsupported) break;
    // A bus that has just dropped the monitor is often back at once; a failed one is not.
    std::this_thread::sleep_for(end == WatchEnd::failed ? options.reconnect_delay
                                                        : options.reconnect_delay / 8);
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

}  // namespace

NotificationItem notification_item_from_notify(std::string_view app_name, std::string_view summary,
                                               std::string_view body,
                                               std::optional<std::string_view> desktop_entry) {
  NotificationItem item;
  if (!app_name.empty()) item.app_name = clean_text(app_name);
  if (desktop_entry && !desktop_entry->empty()) item.aumid = clean_text(*desktop_entry);
  for (std::string text :
       {clean_text(summary), bounded_text(plain_text_from_markup(body), notification_text_limit)})
    if (!text.empty()) item.texts.push_back(std::move(text));
  return item;
}

bool start_dbus_notification_monitor(NotificationStore& store,
                                     const NotificationMonitorOptions& options) {
  // The store outlives the thread: both last until the process ends.
  return spawn_watcher(
      [&store, options](FirstAttempt& first) { run_monitor(store, options, first); },
      options.wait_for_first_attempt);
}

}  // namespace twl
