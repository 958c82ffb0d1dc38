// The media sessions on stand-ins for the system's session manager (the real one does not exist
// under Wine): the sessions in the manager's order, a handle that still finds its player's
// session after the list changed, the playing flag, the properties or the error text, the
// controls, and every reference given back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/winrt/generic_type_ids.h"
#include "platform/windows/winrt/winrt_media_sessions.h"
#include "support/windows/winrt_stand_ins.h"

namespace twl {
namespace {

using namespace test_support;

// Backs the title and artist getters. A field left as nothing stands for a text that cannot be
// read, which the code under test has to turn into an empty string; an empty string is a text that
// was read and is empty.
struct FakeProperties : FakeBase {
  std::optional<std::string> title, artist;
};
// Entries go by position: each lambda has to stand at the slot its method has in
// abi::MediaPropertiesVtbl, or another method would be answered. A call through one of the null
// slots would crash the test, so code that starts to use a further method needs that slot filled
// here.
constexpr abi::MediaPropertiesVtbl properties_table = {
    fake_inspectable,
    [](void* self, HSTRING* out) {
      return text_out(static_cast<FakeProperties*>(self)->title, out);
    },
    nullptr,
    nullptr,
    [](void* self, HSTRING* out) {
      return text_out(static_cast<FakeProperties*>(self)->artist, out);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](void*, abi::RandomAccessStreamReference** out) {
      *out = nullptr;
      return S_OK;  // no thumbnail
    }};

struct FakePlaybackInfo : FakeBase {
  int status = 0;
};
constexpr abi::PlaybackInfoVtbl playback_table = {
    fake_inspectable, nullptr, [](void* self, int* status) {
      *status = static_cast<FakePlaybackInfo*>(self)->status;
      return S_OK;
    }};

// The three pointers are what the getters hand out, and they can be changed between calls.
// FailuresGiveTheirAnswers sets playback to null to make the playback information unreadable.
struct StandInSession : FakeBase {
  std::optional<std::string> app_id;
  FakeOperation* properties = nullptr;
  FakePlaybackInfo* playback = nullptr;
  FakeOperation* control = nullptr;
  std::vector<std::string> controls;
};
// Shared by the three control slots. The name is recorded before the operation is handed out, so
// controls holds the calls in the order they arrived, whatever the caller does with the operation.
HRESULT control(void* self, const char* name, abi::ControlOperation** out) {
  auto* session = static_cast<StandInSession*>(self);
  session->controls.push_back(name);
  return hand_out(session->control, out);
}
constexpr abi::SessionVtbl session_table = {
    fake_inspectable,
    [](void* self, HSTRING* out) {
      return text_out(static_cast<StandInSession*>(self)->app_id, out);
    },
    [](void* self, abi::AsyncOperation<abi::MediaProperties*>** out) {
      return hand_out(static_cast<StandInSession*>(self)->properties, out);
    },
    nullptr,
    [](void* self, abi::PlaybackInfo** out) {
      return hand_out(static_cast<StandInSession*>(self)->playback, out);
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](void* self, abi::ControlOperation** out) { return control(self, "next", out); },
    [](void* self, abi::ControlOperation** out) { return control(self, "previous", out); },
    nullptr,
    nullptr,
    [](void* self, abi::ControlOperation** out) { return control(self, "play_pause", out); }};

struct FakeManager : FakeBase {
  FakeList* sessions = nullptr;
  FakeBase* current = nullptr;  // none: the system has no current session
};
constexpr abi::SessionManagerVtbl manager_table = {
    fake_inspectable,
    [](void* self, abi::Session** out) {
      auto* current = static_cast<FakeManager*>(self)->current;
      // No current session is a success with a null pointer, so the caller has to check the
      // pointer as well as the result.
      if (!current) return (*out = nullptr, S_OK);
      return hand_out(current, out);
    },
    [](void* self, abi::VectorView<abi::Session*>** out) {
      return hand_out(static_cast<FakeManager*>(self)->sessions, out);
    }};

struct FakeStatics : FakeBase {
  FakeOperation* request = nullptr;
};
constexpr abi::SessionManagerStaticsVtbl session_statics_table = {
    fake_inspectable, [](void* self, abi::AsyncOperation<abi::SessionManager*>** out) {
      return hand_out(static_cast<FakeStatics*>(self)->request, out);
    }};

// Builds the chain the code under test walks: statics, the request operation, the manager, then
// its session list, which starts empty. The members are plain pointers into that chain, so a test
// can change any link between two calls.
class MediaScene : public Scene {
 public:
  MediaScene() {
    statics = &make<FakeStatics>(&session_statics_table);
    manager = &make<FakeManager>(&manager_table);
    // The list carries the type id of a session list. The tests clear its interfaces to make it a
    // list that is not recognised as one.
    sessions = &list({}, generic_type_ids::session_list());
    manager->sessions = sessions;
    statics->request = &operation(manager, generic_type_ids::session_manager_operation());
  }

  // Appends to the manager's list, so the order of these calls is the order in which list() and
  // survey() must report the sessions.
  StandInSession& session(std::optional<std::string> app_id, int status,
                          std::optional<std::string> title, std::optional<std::string> artist) {
    auto& session = make<StandInSession>(&session_table);
    session.app_id = std::move(app_id);
    session.playback = &make<FakePlaybackInfo>(&playback_table);
    session.playback->status = status;
    auto& properties = make<FakeProperties>(&properties_table);
    properties.title = std::move(title);
    properties.artist = std::move(artist);
    session.properties = &operation(&properties, generic_type_ids::media_properties_operation());
    // This operation has no result object; the tests judge a control by the name recorded in the
    // session.
    session.control = &operation(nullptr, generic_type_ids::session_manager_operation());
    sessions->items.push_back(&session);
    return session;
  }

  // The lambda captures this, so the scene has to outlive the object returned. As the source is
  // asked at every use, a change made to the scene shows at the next call without building a new
  // object.
  std::unique_ptr<MediaSessions> media_sessions() {
    return make_winrt_media_sessions(
        [this](abi::SessionManagerStatics** out) { return hand_out(statics, out); });
  }

  FakeStatics* statics;
  FakeManager* manager;
  FakeList* sessions;
};

// Raw status values as the playback table reports them. The survey test expects 4 as Playing and 5
// as Paused, while 3, like the bare 2 used there, comes out as Other.
constexpr int playing = 4, paused = 5, stopped = 3;

TEST(WinrtMediaSessionsOnStandIns, ListsReadsAndControlsTheSessions) {
  MediaScene scene;
  auto& spotify = scene.session("Spotify.exe", paused, "Song", "");
  scene.session(std::nullopt, playing, "Hidden", "Nobody");
  auto& cloud = scene.session("cloudmusic.exe", playing, "晴天", "周杰伦");
  auto sessions = scene.media_sessions();

  // The session whose application id cannot be read keeps its place in the list, with no id, so
  // the entries after it do not move up.
  auto entries = sessions->list();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].app_id, "Spotify.exe");
  EXPECT_EQ(entries[1].app_id, std::nullopt);
  EXPECT_EQ(entries[2].app_id, "cloudmusic.exe");

  EXPECT_TRUE(sessions->is_playing(entries[2].handle));
  EXPECT_FALSE(sessions->is_playing(entries[0].handle));
  auto properties = sessions->properties(entries[2].handle);
  ASSERT_TRUE(properties.ok()) << describe(properties);
  EXPECT_EQ(properties->title, "晴天");
  EXPECT_EQ(properties->artist, "周杰伦");
  // The thumbnail getter succeeds with a null reference, which has to end as no thumbnail.
  EXPECT_EQ(sessions->thumbnail(entries[2].handle), std::nullopt);

  sessions->send(entries[2].handle, MediaControl::PlayPause);
  sessions->send(entries[2].handle, MediaControl::Next);
  sessions->send(entries[0].handle, MediaControl::Previous);
  EXPECT_EQ(cloud.controls, (std::vector<std::string>{"play_pause", "next"}));
  EXPECT_EQ(spotify.controls, (std::vector<std::string>{"previous"}));

  // The list changes between the lookup and the reads: the handle still finds its player.
  std::swap(scene.sessions->items[0], scene.sessions->items[2]);
  // After the swap cloudmusic is at index 0 and Spotify at index 2. A handle that went by position
  // alone would find the paused Spotify for entries[2] and fail here.
  EXPECT_TRUE(sessions->is_playing(entries[2].handle));
  EXPECT_FALSE(sessions->is_playing(entries[0].handle));
  // Its player gone: no session, so no status and no track (not an error).
  scene.sessions->items.erase(scene.sessions->items.begin());
  // The erase removed index 0, where the swap had put cloudmusic, so the handle must not fall back
  // on another session.
  EXPECT_FALSE(sessions->is_playing(entries[2].handle));
  properties = sessions->properties(entries[2].handle);
  ASSERT_TRUE(properties.ok()) << describe(properties);
  EXPECT_EQ(properties->title, "");

  // The sessions object is still alive here, so a reference it kept between calls would be missed
  // too.
  scene.expect_references_given_back();
}

TEST(WinrtMediaSessionsOnStandIns, SurveyGivesStatesNamesAndTheCurrentSession) {
  MediaScene scene;
  scene.session("Spotify.exe", paused, "Song", "");
  auto& browser = scene.session("MSEdge", playing, "Tab", "");
  scene.session(std::nullopt, stopped, "Hidden", "");
  scene.session("Microsoft.ZuneMusic_8wekyb3d8bbwe!Microsoft.ZuneMusic", 2, "Changing", "");
  auto sessions = scene.media_sessions();

  auto surveyed = sessions->survey();
  ASSERT_EQ(surveyed.size(), 4u);
  auto list = sessions->list();
  const PlaybackState states[] = {PlaybackState::Paused, PlaybackState::Playing,
                                  PlaybackState::Other, PlaybackState::Other};
  // The shell has no application names under Wine: names made from the ids.
  const char* names[] = {"Spotify", "MSEdge", "", "Microsoft.ZuneMusic"};
  for (std::size_t i = 0; i < surveyed.size(); ++i) {
    // survey() and list() fetch the sessions separately, and their handles have to agree so that
    // one from either can be used in the other calls.
    EXPECT_EQ(surveyed[i].handle, list[i].handle) << i;
    EXPECT_EQ(surveyed[i].state, states[i]) << i;
    EXPECT_EQ(surveyed[i].name, names[i]) << i;
    EXPECT_FALSE(surveyed[i].current) << i << ": no current session yet";
  }

  // Points at the second session added, so index 1 alone must be marked as current.
  scene.manager->current = &browser;
  surveyed = sessions->survey();
  ASSERT_EQ(surveyed.size(), 4u);
  for (std::size_t i = 0; i < surveyed.size(); ++i) EXPECT_EQ(surveyed[i].current, i == 1) << i;

  // A manager that cannot be reached: no session at all.
  scene.sessions->interfaces.clear();
  EXPECT_TRUE(sessions->survey().empty());
  scene.expect_references_given_back();
}

TEST(WinrtMediaSessionsOnStandIns, FailuresGiveTheirAnswers) {
  MediaScene scene;
  auto& refused = scene.session("cloudmusic.exe", playing, "Song", "Artist");
  // The call that starts the fetch still succeeds; the failure comes from the operation, as its
  // status and error code.
  refused.properties->info.status = AsyncStatus::Error;
  refused.properties->info.error = E_ACCESSDENIED;
  auto& unreadable = scene.session("spotify.exe", playing, std::nullopt, std::nullopt);
  unreadable.playback = nullptr;
  auto sessions = scene.media_sessions();
  auto entries = sessions->list();
  ASSERT_EQ(entries.size(), 2u);

  // The properties cannot be had: the system's error text with its code.
  auto properties = sessions->properties(entries[0].handle);
  ASSERT_FALSE(properties.ok());
  // 0x80070005 is the value of E_ACCESSDENIED, set on the operation above.
  EXPECT_NE(properties.error().message.find("(0x80070005)"), std::string::npos)
      << describe(properties);
  // Unreadable texts are empty; unreadable playback information is not playing.
  properties = sessions->properties(entries[1].handle);
  // A failed fetch is an error, but properties that arrive with unreadable texts are a success
  // with empty fields.
  ASSERT_TRUE(properties.ok()) << describe(properties);
  EXPECT_EQ(properties->title, "");
  EXPECT_FALSE(sessions->is_playing(entries[1].handle));

  // A session list that is not the list of sessions it would be read as is never read.
  scene.sessions->interfaces.clear();
  EXPECT_TRUE(sessions->list().empty());
  scene.expect_references_given_back();
}

}  // namespace
}  // namespace twl
