/*
 * Finds the MPRIS players on the session bus and reads or controls them through synchronous and
 * batched D-Bus calls made with GIO. Each public operation first takes its own reference from
 * connection(), which opens the bus lazily and reopens it after a loss. Listing and surveying go
 * through player_names() and then what_players_said(), whose cache spares known players a repeated
 * question; survey() adds a batch of status calls. The handle given out is the player's full bus
 * name, and the per-session methods use it directly as the call's destination. Two mutexes guard
 * the shared state, one for the connection and one for the cache.
 */
#include "platform/linux/mpris_media_sessions.h"

#include <gio/gio.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace twl {
namespace {

// The trailing dot belongs to the prefix: cutting name_prefix.size() characters off a player's bus
// name leaves exactly the suffix. The root interface has the same text without the dot.
constexpr std::string_view name_prefix = "org.mpris.MediaPlayer2.";
constexpr const char* object_path = "/org/mpris/MediaPlayer2";
constexpr const char* root_interface = "org.mpris.MediaPlayer2";
constexpr const char* player_interface = "org.mpris.MediaPlayer2.Player";

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct GVariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
struct GObjectUnref {
  void operator()(void* o) const { g_object_unref(o); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using ConnectionPtr = std::unique_ptr<GDBusConnection, GObjectUnref>;

// Gives the error's domain and number without its message, for example "g-io-error-quark 24" for a
// GIO time-out. The error must not be null.
std::string error_code_text(const GError* error) {
  return std::string(g_quark_to_string(error->domain)) + " " + std::to_string(error->code);
}

std::optional<Thumbnail> thumbnail_from_art_url(const std::string& url) {
  char* scheme_raw = g_uri_parse_scheme(url.c_str());
  if (!scheme_raw) return std::nullopt;
  std::string scheme = lower_case_utf8(scheme_raw);
  g_free(scheme_raw);
  if (scheme == "http" || scheme == "https") return ThumbnailAddress{url};
  if (scheme != "file") return std::nullopt;
  char* host = nullptr;
  char* path = g_filename_from_uri(url.c_str(), &host, nullptr);
  // A file on another machine is none of ours to read.
  bool local = !host || std::string_view(host) == "localhost";
  g_free(host);
  if (!path || !local) {
    g_free(path);
    return std::nullopt;
  }
  ThumbnailFile file{path};
  g_free(path);
  return file;
}

// Sessions are the MPRIS players on the session bus, in the order ListNames gives them. A
// session's application id is its bus-name suffix after "org.mpris.MediaPlayer2." (for example
// "mpv" or "chromium.instance42"), followed by a blank and the player's DesktopEntry (its
// .desktop file name, e.g. "netease-cloud-music") where it publishes one, so the matching rule
// sees both names.
class MprisMediaSessions : public MediaSessions {
 public:
  explicit MprisMediaSessions(std::string bus_address) : bus_address_(std::move(bus_address)) {}
  ~MprisMediaSessions() override {
    if (connection_) g_object_unref(connection_);
  }

  std::vector<MediaSessionEntry> list() override {
    std::vector<MediaSessionEntry> sessions;
    auto bus = connection();
    if (!bus) return sessions;
    // `players` and `said` run in parallel: said[i] belongs to players[i]. A player that said
    // nothing has empty fields and is still listed, under its suffix alone.
    auto [players, unique_names] = player_names(bus.get());
    auto said = what_players_said(bus.get(), players, unique_names);
    for (std::size_t i = 0; i < players.size(); ++i) {
      std::string app_id = players[i].substr(name_prefix.size());
      if (said[i].desktop_entry && !said[i].desktop_entry->empty())
        app_id += " " + *said[i].desktop_entry;
      sessions.push_back({players[i], std::move(app_id)});
    }
    return sessions;
  }

  // Every player's PlaybackStatus is asked at once (but for names known not to answer, which
  // would hold every poll for a time-out); its name for people is its Identity, else its
  // DesktopEntry, else its bus-name suffix.
  std::vector<SurveyedSession> survey() override {
    std::vector<SurveyedSession> sessions;
    auto bus = connection();
    if (!bus) return sessions;
    auto [players, unique_names] = player_names(bus.get());
    auto said = what_players_said(bus.get(), players, unique_names);
    std::vector<ParallelCall> status_calls;
    // Maps each status call back to its player. With three players of which the second is silent,
    // `asked` is {0, 2}, so answers[1] ends up in statuses[2] and statuses[1] keeps its null
    // reply.
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (said[i].silent) continue;
      asked.push_back(i);
      status_calls.push_back({players[i], object_path, "org.freedesktop.DBus.Properties", "Get",
                              g_variant_new("(ss)", player_interface, "PlaybackStatus"),
                              G_VARIANT_TYPE("(v)")});
    }
    auto answers = call_in_parallel(bus.get(), status_calls);
    std::vector<CallResult> statuses(players.size());
    for (std::size_t k = 0; k < asked.size(); ++k) statuses[asked[k]] = std::move(answers[k]);
    for (std::size_t i = 0; i < players.size(); ++i) {
      std::string name = players[i].substr(name_prefix.size());
      if (said[i].identity && !said[i].identity->empty())
        name = *said[i].identity;
      else if (said[i].desktop_entry && !said[i].desktop_entry->empty())
        name = *said[i].desktop_entry;
      // A player that was skipped, failed or answered with something other than text gives no
      // value here. An empty optional equals neither string, so such a player is reported as
      // Other.
      std::optional<std::string> status = variant_text(statuses[i].reply.get());
      auto state = status == "Playing"  ? PlaybackState::Playing
                   : status == "Paused" ? PlaybackState::Paused
                                        : PlaybackState::Other;
      sessions.push_back({players[i], std::move(name), state, false});
    }
    return sessions;
  }

  bool is_playing(const std::string& handle) override {
    auto bus = connection();
    if (!bus) return false;
    // No reply within the time-out, an error and a value that is not a string all count as not
    // playing.
    VariantPtr status = get_property(bus.get(), handle.c_str(), player_interface, "PlaybackStatus");
    return status && g_variant_is_of_type(status.get(), G_VARIANT_TYPE_STRING) &&
           std::string_view(g_variant_get_string(status.get(), nullptr)) == "Playing";
  }

  // Fields the player leaves out, or publishes with an unexpected type, stay at their defaults;
  // only an unreadable Metadata dictionary is an error.
  Result<MediaProperties> properties(const std::string& handle) override {
    Result<VariantPtr> metadata = read_metadata(handle);
    if (!metadata) return metadata.error();
    GVariant* dict = metadata->get();
    MediaProperties properties;
    if (auto title = lookup(dict, "xesam:title", G_VARIANT_TYPE_STRING))
      properties.title = g_variant_get_string(title.get(), nullptr);
    // The artist is looked up as a list of strings first and as a single string after that,
    // because lookup() returns nothing when the type differs. A list of "A" and "B" becomes "A,
    // B".
    if (auto artists = lookup(dict, "xesam:artist", G_VARIANT_TYPE_STRING_ARRAY)) {
      gsize count = 0;
      const gchar** names = g_variant_get_strv(artists.get(), &count);
      for (gsize i = 0; i < count; ++i) {
        if (i > 0) properties.artist += ", ";
        properties.artist += names[i];
      }
      // Only the array is ours to free. The strings in it belong to `artists`, which therefore has
      // to outlive the loop.
      g_free(names);
    } else if (auto artist = lookup(dict, "xesam:artist", G_VARIANT_TYPE_STRING)) {
      properties.artist = g_variant_get_string(artist.get(), nullptr);
    }
    return properties;
  }

  std::optional<Thumbnail> thumbnail(const std::string& handle) override {
    Result<VariantPtr> metadata = read_metadata(handle);
    if (!metadata) return std::nullopt;
    auto art = lookup(metadata->get(), "mpris:artUrl", G_VARIANT_TYPE_STRING);
    if (!art) return std::nullopt;
    return thumbnail_from_art_url(g_variant_get_string(art.get(), nullptr));
  }

  void send(const std::string& handle, MediaControl control) override {
    auto bus = connection();
    if (!bus) return;
    // Previous is the branch for whatever is left over, so a new MediaControl value needs its own
    // case here or it would be sent as Previous.
    const char* method = control == MediaControl::PlayPause ? "PlayPause"
                         : control == MediaControl::Next    ? "Next"
                                                            : "Previous";
    // No callback: sent without asking for a reply. Flushed so that a short-lived caller's
    // request still leaves before it exits.
    g_dbus_connection_call(bus.get(), handle.c_str(), object_path, player_interface, method,
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, timeout_ms(), nullptr, nullptr,
                           nullptr);
    g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
  }

 private:
  static int timeout_ms() { return static_cast<int>(mpris_call_timeout.count()); }

  // The bus connection, opened on first use and again after it was lost.
  ConnectionPtr connection() {
    // Held while the connection is opened as well, so threads arriving together wait for one
    // connection instead of opening several.
    std::lock_guard lock(mutex_);
    if (connection_ && g_dbus_connection_is_closed(connection_)) {
      g_object_unref(connection_);
      connection_ = nullptr;
    }
    if (!connection_) {
      // A local copy, so an address found in the environment is not stored: bus_address_ stays
      // empty and the lookup is repeated the next time a connection has to be opened.
      std::string address = bus_address_;
      if (address.empty()) {
        gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (found) address = found;
        g_free(found);
      }
      // "autolaunch:" would start a bus of our own that nobody stops.
      if (address.empty() || address.starts_with("autolaunch:")) return {nullptr, {}};
      // A connection of this object's own, not the process-wide one from g_bus_get, so it can be
      // dropped and replaced here and its loss does not end the process. The message-bus flag
      // makes GIO perform the Hello exchange that a bus demands before other calls. On failure the
      // pointer stays null and the next call tries again.
      connection_ = g_dbus_connection_new_for_address_sync(
          address.c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, nullptr);
      if (!connection_) return {nullptr, {}};
    }
    // The caller gets a reference of its own. Another thread may find the connection closed and
    // replace it while this caller is still using the old one, which then lives until the caller
    // lets go.
    return ConnectionPtr(G_DBUS_CONNECTION(g_object_ref(connection_)));
  }

  // The MPRIS names on the bus in ListNames order, and the unique names present.
  std::pair<std::vector<std::string>, std::set<std::string>> player_names(GDBusConnection* bus) {
    std::vector<std::string> players;
    std::set<std::string> unique_names;
    VariantPtr reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
        nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, timeout_ms(), nullptr, nullptr));
    if (!reply) return {};
    GVariantIter* names = nullptr;
    const char* name = nullptr;
    g_variant_get(reply.get(), "(as)", &names);
    // "&s" lends a pointer into the reply instead of copying, so `name` is valid only while
    // `reply` lives; both containers store copies.
    while (g_variant_iter_next(names, "&s", &name)) {
      std::string_view bus_name(name);
      // Names starting with a colon, such as ":1.42", are the unique names the bus gives to
      // connections. They are collected to tell which cache entries still have a living owner.
      if (bus_name.starts_with(":")) unique_names.emplace(bus_name);
      // The size test rejects a name that is the bare prefix, so the suffix is never empty.
      if (bus_name.size() > name_prefix.size() && bus_name.starts_with(name_prefix))
        players.emplace_back(bus_name);
    }
    g_variant_iter_free(names);
    return {std::move(players), std::move(unique_names)};
  }

  // The text inside a "(v)" reply, or nothing.
  static std::optional<std::string> variant_text(GVariant* reply) {
    // Null stands for a call that failed or was never made. A non-null reply must already be of
    // type "(v)", which the callers ensure through the reply type they ask for.
    if (!reply) return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    VariantPtr owned(value);
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return std::nullopt;
    return std::string(g_variant_get_string(value, nullptr));
  }

  // What a player said its DesktopEntry and Identity were, kept by the unique bus name of its
  // owner (a name that changes hands is asked again) until that owner leaves the bus. One that
  // did not answer in time is asked again after `silent_retry`, never on every poll.
  struct Said {
    std::optional<std::string> desktop_entry, identity;
    bool silent = false;  // did not answer when last asked
  };
  struct KnownEntry {
    Said said;
    std::chrono::steady_clock::time_point asked;
  };
  // Measured from the start of the round that asked, on the steady clock, so changes to the wall
  // clock do not matter.
  static constexpr std::chrono::seconds silent_retry{60};

  // Works in three steps: find each name's owner, ask the owners that are unknown or due for a
  // retry, then answer from the cache. The result has one element per player, in the same order.
  // The lock is released during the bus calls, so a slow player does not keep other threads from
  // the cache.
  std::vector<Said> what_players_said(GDBusConnection* bus, const std::vector<std::string>& players,
                                      const std::set<std::string>& present) {
    std::vector<ParallelCall> owner_calls;
    for (const auto& player : players)
      owner_calls.push_back({"org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetNameOwner",
                             g_variant_new("(s)", player.c_str()), G_VARIANT_TYPE("(s)")});
    auto owners = call_in_parallel(bus, owner_calls);

    auto now = std::chrono::steady_clock::now();
    std::vector<std::string> owner_of(players.size());
    std::vector<std::size_t> to_ask;
    {
      std::lock_guard lock(entries_mutex_);
      // Without this the cache would grow with every player ever started. `present` has to be the
      // unique names from the same ListNames answer as `players`.
      std::erase_if(known_, [&](const auto& item) { return !present.contains(item.first); });
      for (std::size_t i = 0; i < players.size(); ++i) {
        if (!owners[i].reply) continue;  // left the bus meanwhile
        const char* owner = nullptr;
        g_variant_get(owners[i].reply.get(), "(&s)", &owner);
        owner_of[i] = owner;
        auto it = known_.find(owner_of[i]);
        // A player that answered is not asked again while its owner stays, even if it answered
        // with an error because it lacks the property. A silent one asked at second 0 is left
        // alone at second 59 and asked again from second 60.
        if (it == known_.end() ||
            (it->second.said.silent && now - it->second.asked >= silent_retry))
          to_ask.push_back(i);
      }
    }

    // Names that never answer cost one call time-out together, not one each.
    std::vector<ParallelCall> calls;
    // Each player adds exactly two calls, DesktopEntry first. The loop that stores the answers
    // relies on this: for to_ask {0, 3}, player 3 is k = 1 and its answers are at positions 2 and
    // 3.
    for (std::size_t i : to_ask) {
      for (const char* property : {"DesktopEntry", "Identity"})
        calls.push_back({players[i], object_path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", root_interface, property), G_VARIANT_TYPE("(v)")});
    }
    auto answers = call_in_parallel(bus, calls);

    std::vector<Said> said(players.size());
    std::lock_guard lock(entries_mutex_);
    for (std::size_t k = 0; k < to_ask.size(); ++k) {
      const CallResult &entry = answers[2 * k], &identity = answers[2 * k + 1];
      // One time-out out of the two marks the player silent, though a value that did arrive is
      // kept. Any other error leaves the field empty without marking it.
      known_[owner_of[to_ask[k]]] = {
          {variant_text(entry.reply.get()), variant_text(identity.reply.get()),
           entry.timed_out || identity.timed_out},
          now};
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (owner_of[i].empty()) continue;
      // The lookup can miss, because another thread may have removed the entry while the lock was
      // released; the player then keeps empty fields.
      if (auto it = known_.find(owner_of[i]); it != known_.end()) said[i] = it->second.said;
    }
    return said;
  }

  // One call of a batch. Since sending consumes the floating parameters, a list of these can be
  // passed to call_in_parallel() only once.
  struct ParallelCall {
    std::string name;
    const char* path;
    const char* interface;
    const char* method;
    GVariant* parameters;  // floating: taken by the call
    const GVariantType* reply_type;
  };
  // The reply is null on any failure; `timed_out` separates a player that hangs from one that
  // answered with an error.
  struct CallResult {
    VariantPtr reply{nullptr};
    bool timed_out = false;
  };

  // Sends every call at once and waits until each has its answer or its time-out, on a main
  // context of this thread's own so that no other loop is disturbed.
  static std::vector<CallResult> call_in_parallel(GDBusConnection* bus,
                                                  const std::vector<ParallelCall>& calls) {
    std::vector<CallResult> results(calls.size());
    if (calls.empty()) return results;
    // Lives on this stack frame, and the callbacks point into it. That works because the function
    // does not return before `left` reaches zero, which means every callback has run.
    struct Waiting {
      std::vector<CallResult>* results;
      std::size_t left;
    } waiting{&results, calls.size()};
    struct One {
      Waiting* waiting;
      std::size_t index;
    };
    GMainContext* context = g_main_context_new();
    // Must come before the calls are sent: GIO delivers each callback to the context that was the
    // thread's default when the call started. The callbacks thus run inside the loop below, on
    // this thread, and the counter needs no lock.
    g_main_context_push_thread_default(context);
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const auto& c = calls[i];
      g_dbus_connection_call(
          bus, c.name.c_str(), c.path, c.interface, c.method, c.parameters, c.reply_type,
          G_DBUS_CALL_FLAGS_NONE, timeout_ms(), nullptr,
          [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes over the One allocated for this call, so it is freed once its answer is
            // recorded.
            std::unique_ptr<One> one(static_cast<One*>(data));
            GError* raw_error = nullptr;
            CallResult& out = (*one->waiting->results)[one->index];
            out.reply.reset(
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw_error));
            ErrorPtr error(raw_error);
            out.timed_out = error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
            --one->waiting->left;
          },
          new One{&waiting, i});
    }
    while (waiting.left > 0) g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return results;
  }

  // Blocks for at most one call time-out and returns the property unpacked from its variant, or
  // null on failure. The value holds its own reference and outlives the reply.
  static VariantPtr get_property(GDBusConnection* bus, const char* name, const char* interface,
                                 const char* property, GError** error = nullptr) {
    VariantPtr reply(g_dbus_connection_call_sync(
        bus, name, object_path, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", interface, property), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        timeout_ms(), nullptr, error));
    if (!reply) return VariantPtr(nullptr);
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return VariantPtr(value);
  }

  // The Metadata dictionary, or why it cannot be read.
  Result<VariantPtr> read_metadata(const std::string& handle) {
    auto bus = connection();
    if (!bus) return Error{"the session bus is not available"};
    GError* raw_error = nullptr;
    VariantPtr metadata =
        get_property(bus.get(), handle.c_str(), player_interface, "Metadata", &raw_error);
    ErrorPtr error(raw_error);
    if (error) return Error{media_error_text(error->message, error_code_text(error.get()))};
    if (!metadata || !g_variant_is_of_type(metadata.get(), G_VARIANT_TYPE_VARDICT))
      return Error{"the player's Metadata is not a dictionary"};
    return metadata;
  }

  // Returns null both for a missing key and for a value of another type, so the string getters can
  // be used on a result without a further check.
  static VariantPtr lookup(GVariant* dict, const char* key, const GVariantType* type) {
    return VariantPtr(g_variant_lookup_value(dict, key, type));
  }

  std::string bus_address_;
  std::mutex mutex_;
  GDBusConnection* connection_ = nullptr;
  std::mutex entries_mutex_;
  std::map<std::string, KnownEntry> known_;  // by the owner's unique name
};

}  // namespace

std::unique_ptr<MediaSessions> make_mpris_media_sessions(std::string bus_address) {
  return std::make_unique<MprisMediaSessions>(std::move(bus_address));
}

}  // namespace twl
