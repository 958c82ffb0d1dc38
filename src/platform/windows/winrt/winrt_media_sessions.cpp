/*
 * Lists the media sessions Windows knows, reads their state, track and cover, and sends them
 * control commands. Each public method enters the multithreaded apartment, requests the session
 * manager anew and drops its COM references before it returns, so between calls the callers hold
 * only a text handle. Listing and surveying give out these handles; the other methods turn one
 * back into a live session by searching a fresh list. Failures become empty answers, except that
 * unreadable track properties give an error text. The cache of display names, behind its mutex, is
 * the one state that calls change.
 */
#include "platform/windows/winrt/winrt_media_sessions.h"

#include <knownfolders.h>
#include <objidl.h>
#include <shobjidl.h>

#include <map>
#include <mutex>

#include "platform/windows/com/com_ptr.h"
#include "platform/windows/com/hresult_text.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/winrt/abi_media_control.h"
#include "platform/windows/winrt/activation.h"
#include "platform/windows/winrt/async_wait.h"
#include "platform/windows/winrt/generic_type_ids.h"
#include "platform/windows/winrt/hstring.h"

// In libshcore, without a header in our tool chain: an IStream over a runtime stream.
extern "C" HRESULT WINAPI CreateStreamOverRandomAccessStream(IUnknown* random_access_stream,
                                                             REFIID iid, void** stream);

namespace twl {
namespace {

// A session's handle: its index in the manager's list and its application id, so that a list
// that changed between two calls still leads to the same player's session.
std::string session_handle(UINT32 index, const std::string& app_id) {
  // Index 2 with id "player.app" gives "2\nplayer.app". The index is digits alone, so the first
  // newline ends it whatever the id holds; open_session relies on this.
  return std::to_string(index) + '\n' + app_id;
}

// An unreadable id is nothing rather than empty text. Nothing compares unequal to every string, so
// open_session never takes such a session for a match.
std::optional<std::string> read_app_id(abi::Session* session) {
  Hstring id;
  if (FAILED(session->vtbl->get_SourceAppUserModelId(session, id.put()))) return std::nullopt;
  return id.utf8();
}

// The system's words and the code, as the media answers write a failure.
std::string media_failure_text(HRESULT result) {
  return media_error_text(hresult_message(result), hresult_code(result));
}

// The same COM object (identity is the IUnknown pointer).
bool same_object(IUnknown* a, IUnknown* b) {
  // Without a current session no entry is marked as current.
  if (!a || !b) return false;
  ComPtr<IUnknown> ua, ub;
  if (FAILED(a->QueryInterface(__uuidof(IUnknown), ua.put_void())) ||
      FAILED(b->QueryInterface(__uuidof(IUnknown), ub.put_void())))
    return false;
  return ua.get() == ub.get();
}

// A state that cannot be read counts as Other, so is_playing answers false for it.
PlaybackState playback_state(abi::Session* session) {
  ComPtr<abi::PlaybackInfo> info;
  int status = 0;
  if (FAILED(session->vtbl->GetPlaybackInfo(session, info.put())) || !info ||
      FAILED(info->vtbl->get_PlaybackStatus(info.get(), &status)))
    return PlaybackState::Other;
  return status == abi::playback_status_playing  ? PlaybackState::Playing
         : status == abi::playback_status_paused ? PlaybackState::Paused
                                                 : PlaybackState::Other;
}

// The name the shell shows for an application id (its Start-menu name), else one made from the
// id itself.
std::string app_display_name(const std::string& app_id) {
  ComPtr<IShellItem> item;
  const std::wstring id = wide_from_utf8(app_id);
  // An empty id, as survey passes for an unreadable one, names no item and skips the shell.
  if (!app_id.empty() &&
      SUCCEEDED(SHCreateItemInKnownFolder(FOLDERID_AppsFolder, 0, id.c_str(), __uuidof(IShellItem),
                                          item.put_void()))) {
    wchar_t* name = nullptr;
    if (SUCCEEDED(item->GetDisplayName(SIGDN_NORMALDISPLAY, &name)) && name) {
      std::string text = utf8_from_wide(name);
      // The shell allocates the name and the caller must free it. It is copied first, so the
      // memory is given back on both ways out, including the one where the name is empty.
      CoTaskMemFree(name);
      if (!text.empty()) return text;
    }
  }
  return app_name_from_app_id(app_id);
}

// A snapshot of one manager's sessions, holding a reference to the list and to the current
// session. The two are fetched independently: either may be missing while the other is there.
class SessionList {
 public:
  // Empty when the manager cannot be reached.
  static SessionList request(const SessionManagerSource& source) {
    SessionList out;
    ComPtr<abi::SessionManagerStatics> statics;
    if (FAILED(source(statics.put())) || !statics) return out;
    ComPtr<abi::AsyncOperation<abi::SessionManager*>> operation;
    // GetResults is called only once the wait has succeeded, since an operation has no results
    // before it completes.
    if (FAILED(statics->vtbl->RequestAsync(statics.get(), operation.put())) ||
        FAILED(wait_for_operation(operation.get(), generic_type_ids::session_manager_operation())))
      return out;
    ComPtr<abi::SessionManager> manager;
    if (FAILED(operation->vtbl->GetResults(operation.get(), manager.put())) || !manager) return out;
    // The pointer is called through the list's function table, so it is kept only if the object
    // answers for that very interface. Otherwise it is dropped and at() finds no sessions.
    if (FAILED(manager->vtbl->GetSessions(manager.get(), out.sessions_.put())) ||
        !answers_interface(out.sessions_.get(), generic_type_ids::session_list()))
      out.sessions_.reset();
    if (FAILED(manager->vtbl->GetCurrentSession(manager.get(), out.current_.put())))
      out.current_.reset();
    return out;
  }

  // The system's current session: nothing when it has none.
  abi::Session* current() const { return current_.get(); }

  // Nothing at the first index past the end (or that cannot be fetched).
  ComPtr<abi::Session> at(UINT32 index) const {
    ComPtr<abi::Session> session;
    // Without a list the session stays null, so a loop over the indexes ends at its first step.
    if (sessions_ && FAILED(sessions_->vtbl->GetAt(sessions_.get(), index, session.put())))
      session.reset();
    return session;
  }

 private:
  ComPtr<abi::VectorView<abi::Session*>> sessions_;
  ComPtr<abi::Session> current_;
};

// Turns a handle back into a session, or into null when the handle is malformed or its player is
// gone. With "1\nplayer.app", index 1 is tried first, which tells apart two sessions of one
// player. If index 1 now holds "other.app", the search starts again from index 0 and takes the
// first session whose id is "player.app".
ComPtr<abi::Session> open_session(const SessionManagerSource& source, const std::string& handle) {
  auto newline = handle.find('\n');
  if (newline == std::string::npos) return {};
  const std::string app_id = handle.substr(newline + 1);
  UINT32 index = 0;
  // The number ends at the newline, so digits in the id are never read as part of the index.
  if (std::sscanf(handle.c_str(), "%u", &index) != 1) return {};
  SessionList list = SessionList::request(source);
  if (auto session = list.at(index); session && read_app_id(session.get()) == app_id)
    return session;
  // The list changed since: the first session of the same player.
  for (UINT32 i = 0;; ++i) {
    auto session = list.at(i);
    if (!session) return {};
    if (read_app_id(session.get()) == app_id) return session;
  }
}

// Each step runs only if the one before succeeded, so `result` keeps the first failure for the
// caller's error text.
ComPtr<abi::MediaProperties> media_properties(abi::Session* session, HRESULT& result) {
  ComPtr<abi::AsyncOperation<abi::MediaProperties*>> operation;
  result = session->vtbl->TryGetMediaPropertiesAsync(session, operation.put());
  if (SUCCEEDED(result))
    result = wait_for_operation(operation.get(), generic_type_ids::media_properties_operation());
  ComPtr<abi::MediaProperties> properties;
  if (SUCCEEDED(result)) result = operation->vtbl->GetResults(operation.get(), properties.put());
  // A success without an object becomes a failure code, so that null properties always come with
  // an error to report.
  if (SUCCEEDED(result) && !properties) result = E_POINTER;
  return properties;
}

// The getter is a member of the function table, so one function serves title and artist. A failure
// empties that text alone and leaves the other as read.
std::string read_text(abi::MediaProperties* properties,
                      HRESULT (STDMETHODCALLTYPE* abi::MediaPropertiesVtbl::*getter)(void*,
                                                                                     HSTRING*)) {
  Hstring text;
  if (FAILED((properties->vtbl->*getter)(properties, text.put()))) return {};
  return text.utf8();
}

std::optional<std::string> read_stream_whole(IUnknown* random_access_stream) {
  ComPtr<IStream> stream;
  if (FAILED(CreateStreamOverRandomAccessStream(random_access_stream, __uuidof(IStream),
                                                stream.put_void())) ||
      !stream)
    return std::nullopt;
  STATSTG stat{};
  // The name is not wanted, and leaving it out spares freeing it.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return std::nullopt;
  const auto size = static_cast<std::uint32_t>(stat.cbSize.QuadPart);
  // Checked before the buffer is allocated, so the buffer never exceeds the limit.
  if (size == 0 || size > winrt_max_thumbnail_bytes) return std::nullopt;
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  // A read may return fewer bytes than asked. For 10 bytes of which the first read gives 6, the
  // next asks for 4 at offset 6.
  while (filled < bytes.size()) {
    ULONG got = 0;
    HRESULT result =
        stream->Read(bytes.data() + filled, static_cast<ULONG>(bytes.size() - filled), &got);
    // A stream that ends early would otherwise loop here forever. The part already read is
    // dropped, as a cut image is of no use.
    if (FAILED(result) || got == 0) return std::nullopt;
    filled += got;
  }
  return bytes;
}

class WinrtMediaSessions final : public MediaSessions {
 public:
  explicit WinrtMediaSessions(SessionManagerSource source) : source_(std::move(source)) {}

  std::vector<MediaSessionEntry> list() override {
    std::vector<MediaSessionEntry> entries;
    in_multithreaded_apartment([&] {
      SessionList list = SessionList::request(source_);
      for (UINT32 i = 0;; ++i) {
        auto session = list.at(i);
        if (!session) break;
        auto app_id = read_app_id(session.get());
        // Braced values are evaluated left to right, so the handle is built before the id is moved
        // away. A session with an unreadable id is still listed, at index 2 with the handle "2\n".
        entries.push_back({session_handle(i, app_id.value_or("")), std::move(app_id)});
      }
    });
    return entries;
  }

  std::vector<SurveyedSession> survey() override {
    std::vector<SurveyedSession> entries;
    in_multithreaded_apartment([&] {
      SessionList list = SessionList::request(source_);
      for (UINT32 i = 0;; ++i) {
        auto session = list.at(i);
        if (!session) break;
        auto app_id = read_app_id(session.get());
        std::string handle = session_handle(i, app_id.value_or(""));
        entries.push_back({std::move(handle), display_name(app_id.value_or("")),
                           playback_state(session.get()),
                           same_object(reinterpret_cast<IUnknown*>(session.get()),
                                       reinterpret_cast<IUnknown*>(list.current()))});
      }
    });
    return entries;
  }

  bool is_playing(const std::string& handle) override {
    bool playing = false;
    in_multithreaded_apartment([&] {
      auto session = open_session(source_, handle);
      if (!session) return;
      playing = playback_state(session.get()) == PlaybackState::Playing;
    });
    return playing;
  }

  // Three outcomes: a track, an empty track when the session is gone, and an error when the
  // session is there but its properties cannot be fetched.
  Result<MediaProperties> properties(const std::string& handle) override {
    Result<MediaProperties> answer = MediaProperties{};
    in_multithreaded_apartment([&] {
      // A session gone since the lookup is no session: no track.
      auto session = open_session(source_, handle);
      if (!session) return;
      HRESULT result = S_OK;
      auto properties = media_properties(session.get(), result);
      if (!properties) {
        answer = Error{media_failure_text(result)};
        return;
      }
      answer = MediaProperties{read_text(properties.get(), &abi::MediaPropertiesVtbl::get_Title),
                               read_text(properties.get(), &abi::MediaPropertiesVtbl::get_Artist)};
    });
    return answer;
  }

  // Nothing at whichever step fails, a track without a cover included; the caller cannot tell
  // these apart.
  std::optional<Thumbnail> thumbnail(const std::string& handle) override {
    std::optional<Thumbnail> answer;
    in_multithreaded_apartment([&] {
      auto session = open_session(source_, handle);
      if (!session) return;
      HRESULT result = S_OK;
      auto properties = media_properties(session.get(), result);
      if (!properties) return;
      ComPtr<abi::RandomAccessStreamReference> reference;
      if (FAILED(properties->vtbl->get_Thumbnail(properties.get(), reference.put())) || !reference)
        return;
      ComPtr<abi::AsyncOperation<IInspectable*>> operation;
      if (FAILED(reference->vtbl->OpenReadAsync(reference.get(), operation.put())) ||
          FAILED(wait_for_operation(operation.get(), generic_type_ids::stream_operation())))
        return;
      ComPtr<IInspectable> stream;
      if (FAILED(operation->vtbl->GetResults(operation.get(), stream.put())) || !stream) return;
      if (auto bytes = read_stream_whole(stream.get())) answer = ThumbnailBytes{std::move(*bytes)};
    });
    return answer;
  }

  // A command for a session that is gone is dropped silently.
  void send(const std::string& handle, MediaControl control) override {
    in_multithreaded_apartment([&] {
      auto session = open_session(source_, handle);
      if (!session) return;
      // Fire and forget: the operation is released at once, its answer never read.
      ComPtr<abi::ControlOperation> operation;
      switch (control) {
        case MediaControl::PlayPause:
          session->vtbl->TryTogglePlayPauseAsync(session.get(), operation.put());
          break;
        case MediaControl::Next:
          session->vtbl->TrySkipNextAsync(session.get(), operation.put());
          break;
        case MediaControl::Previous:
          session->vtbl->TrySkipPreviousAsync(session.get(), operation.put());
          break;
      }
    });
  }

 private:
  // Asking the shell at every poll would cost a lookup per session: names are kept per id (a
  // handful of players; the table is emptied should it ever grow large).
  std::string display_name(const std::string& app_id) {
    {
      std::lock_guard lock(names_mutex_);
      // Returned as a copy made under the lock, because another call may empty the table right
      // after.
      if (auto it = names_.find(app_id); it != names_.end()) return it->second;
    }
    // The shell is asked without the lock, so a slow lookup does not hold up other threads. Two
    // threads may then look up the same id; the later one simply stores its name over the first.
    std::string name = app_display_name(app_id);
    std::lock_guard lock(names_mutex_);
    // With 64 names kept, the next id not found empties the table and is stored alone; the others
    // are looked up again when needed.
    if (names_.size() >= 64) names_.clear();
    names_[app_id] = name;
    return name;
  }

  SessionManagerSource source_;
  std::mutex names_mutex_;
  std::map<std::string, std::string> names_;
};

}  // namespace

// The source is called at every request, not once here, so a manager that cannot be reached now
// may still be found by a later call.
std::unique_ptr<MediaSessions> make_winrt_media_sessions(SessionManagerSource source) {
  return std::make_unique<WinrtMediaSessions>(std::move(source));
}

std::unique_ptr<MediaSessions> make_winrt_media_sessions() {
  return make_winrt_media_sessions([](abi::SessionManagerStatics** statics) {
    // A failed activation is returned as the source's result, which SessionList::request turns
    // into an empty list.
    return activation_factory(abi::session_manager_class, abi::SessionManagerStatics::iid,
                              reinterpret_cast<void**>(statics));
  });
}

}  // namespace twl
