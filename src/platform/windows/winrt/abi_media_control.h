/*
 * Gives the function tables through which media sessions are found, read and controlled. The path
 * starts at the statics, whose RequestAsync leads to the manager; the manager hands out sessions,
 * and a session gives its properties, its playback state and the skip and toggle commands. Calls
 * go by position in the table, so the order of the members is what matters: an unused slot holds
 * its place and cannot be dropped or moved. Methods ending in Async hand back an operation, whose
 * GetResults gives the actual value once it has completed.
 */
#pragma once
// Windows.Media.Control declared by hand: the session manager and its sessions (in the form
// com/interface.h sets out).
#include <winstring.h>

#include "platform/windows/winrt/abi_foundation.h"

namespace twl::abi {

// The activation factory of this class is the object that offers SessionManagerStatics.
inline constexpr const char* session_manager_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";
inline constexpr const char* session_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSession";
inline constexpr const char* media_properties_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionMediaProperties";

// GlobalSystemMediaTransportControlsSessionPlaybackStatus
inline constexpr int playback_status_playing = 4;
// Values that get_PlaybackStatus writes to its int.
inline constexpr int playback_status_paused = 5;

struct MediaPropertiesVtbl {
  InspectableVtbl inspectable;
  // The caller owns the HSTRING it receives and frees it with WindowsDeleteString; the other
  // string getters here work the same way.
  HRESULT(STDMETHODCALLTYPE* get_Title)(void* self, HSTRING* value);
  UnusedSlot get_Subtitle;
  UnusedSlot get_AlbumArtist;
  HRESULT(STDMETHODCALLTYPE* get_Artist)(void* self, HSTRING* value);
  UnusedSlot get_AlbumTitle;
  UnusedSlot get_TrackNumber;
  UnusedSlot get_Genres;
  UnusedSlot get_AlbumTrackCount;
  UnusedSlot get_PlaybackType;
  // Yields a reference to the picture, not its bytes; those need a further OpenReadAsync on the
  // reference.
  HRESULT(STDMETHODCALLTYPE* get_Thumbnail)(void* self, RandomAccessStreamReference** value);
};
struct MediaProperties : com::Object<MediaPropertiesVtbl> {
  // An interface id stands for one fixed table layout, so the id and the table above belong
  // together.
  static constexpr GUID iid = com::guid("68856CF6-ADB4-54B2-AC16-05837907ACB6");
};

struct PlaybackInfoVtbl {
  InspectableVtbl inspectable;
  UnusedSlot get_Controls;
  // A Windows Runtime enumeration is 32 bits wide, so it can be received as an int.
  HRESULT(STDMETHODCALLTYPE* get_PlaybackStatus)(void* self, int* status);
  UnusedSlot get_PlaybackType;
  UnusedSlot get_AutoRepeatMode;
  UnusedSlot get_PlaybackRate;
  UnusedSlot get_IsShuffleActive;
};
struct PlaybackInfo : com::Object<PlaybackInfoVtbl> {
  static constexpr GUID iid = com::guid("94B4B6CF-E8BA-51AD-87A7-C10ADE106127");
};

using ControlOperation = AsyncOperation<boolean>;
// The longest table here: 25 methods of its own after the six inherited ones, 31 in all. The three
// commands used lie among unused neighbours, so each of those has to be listed.
struct SessionVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_SourceAppUserModelId)(void* self, HSTRING* value);
  // Title, artist and thumbnail come only through an operation, while GetPlaybackInfo below
  // answers directly.
  HRESULT(STDMETHODCALLTYPE* TryGetMediaPropertiesAsync)
  (void* self, AsyncOperation<MediaProperties*>** operation);
  UnusedSlot GetTimelineProperties;
  HRESULT(STDMETHODCALLTYPE* GetPlaybackInfo)(void* self, PlaybackInfo** info);
  UnusedSlot TryPlayAsync;
  UnusedSlot TryPauseAsync;
  UnusedSlot TryStopAsync;
  UnusedSlot TryRecordAsync;
  UnusedSlot TryFastForwardAsync;
  UnusedSlot TryRewindAsync;
  // A successful HRESULT says only that the request was started; the operation's boolean result
  // tells whether the command succeeded.
  HRESULT(STDMETHODCALLTYPE* TrySkipNextAsync)(void* self, ControlOperation** operation);
  HRESULT(STDMETHODCALLTYPE* TrySkipPreviousAsync)(void* self, ControlOperation** operation);
  UnusedSlot TryChangeChannelUpAsync;
  UnusedSlot TryChangeChannelDownAsync;
  HRESULT(STDMETHODCALLTYPE* TryTogglePlayPauseAsync)(void* self, ControlOperation** operation);
  UnusedSlot TryChangeAutoRepeatModeAsync;
  UnusedSlot TryChangePlaybackRateAsync;
  UnusedSlot TryChangeShuffleActiveAsync;
  UnusedSlot TryChangePlaybackPositionAsync;
  UnusedSlot add_TimelinePropertiesChanged;
  UnusedSlot remove_TimelinePropertiesChanged;
  UnusedSlot add_PlaybackInfoChanged;
  UnusedSlot remove_PlaybackInfoChanged;
  UnusedSlot add_MediaPropertiesChanged;
  UnusedSlot remove_MediaPropertiesChanged;
};
struct Session : com::Object<SessionVtbl> {
  static constexpr GUID iid = com::guid("7148C835-9B14-5AE2-AB85-DC9B1C14E1A8");
};

struct SessionManagerVtbl {
  InspectableVtbl inspectable;
  // Consulted only when following any player and none plays.
  HRESULT(STDMETHODCALLTYPE* GetCurrentSession)(void* self, Session** session);
  // The list is walked with get_Size and GetAt, and each session obtained that way is a reference
  // the caller must release.
  HRESULT(STDMETHODCALLTYPE* GetSessions)(void* self, VectorView<Session*>** sessions);
  UnusedSlot add_CurrentSessionChanged;
  UnusedSlot remove_CurrentSessionChanged;
  UnusedSlot add_SessionsChanged;
  UnusedSlot remove_SessionsChanged;
};
struct SessionManager : com::Object<SessionManagerVtbl> {
  static constexpr GUID iid = com::guid("CACE8EAC-E86E-504A-AB31-5FF8FF1BCE49");
};

// Static methods of a runtime class live on an interface of its factory, so this table is reached
// without having a manager first.
struct SessionManagerStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* RequestAsync)(void* self, AsyncOperation<SessionManager*>** operation);
};
struct SessionManagerStatics : com::Object<SessionManagerStaticsVtbl> {
  static constexpr GUID iid = com::guid("2050C4EE-11A0-57DE-AED7-C97C70338245");
};

// Every slot we call, and every interface's total, as the system lays them out.
TWL_COM_SLOT(SessionManagerStaticsVtbl, RequestAsync, 6);
TWL_COM_TOTAL(SessionManagerStaticsVtbl, 7);
TWL_COM_SLOT(SessionManagerVtbl, GetCurrentSession, 6);
TWL_COM_SLOT(SessionManagerVtbl, GetSessions, 7);
TWL_COM_TOTAL(SessionManagerVtbl, 12);
TWL_COM_SLOT(SessionVtbl, get_SourceAppUserModelId, 6);
TWL_COM_SLOT(SessionVtbl, TryGetMediaPropertiesAsync, 7);
TWL_COM_SLOT(SessionVtbl, GetPlaybackInfo, 9);
TWL_COM_SLOT(SessionVtbl, TrySkipNextAsync, 16);
TWL_COM_SLOT(SessionVtbl, TrySkipPreviousAsync, 17);
// Counted from the first own slot, 6, with 14 methods ahead of it; leaving out one of them would
// make this call land on TryChangeChannelDownAsync's neighbour in the system's table.
TWL_COM_SLOT(SessionVtbl, TryTogglePlayPauseAsync, 20);
TWL_COM_TOTAL(SessionVtbl, 31);
TWL_COM_SLOT(MediaPropertiesVtbl, get_Title, 6);
TWL_COM_SLOT(MediaPropertiesVtbl, get_Artist, 9);
TWL_COM_SLOT(MediaPropertiesVtbl, get_Thumbnail, 15);
TWL_COM_TOTAL(MediaPropertiesVtbl, 16);
TWL_COM_SLOT(PlaybackInfoVtbl, get_PlaybackStatus, 7);
// Six inherited slots and six of its own.
TWL_COM_TOTAL(PlaybackInfoVtbl, 12);

}  // namespace twl::abi
