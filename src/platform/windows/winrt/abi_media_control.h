#pragma once
// Windows.Media.Control declared by hand: the session manager and its sessions (see
// abi_foundation.h for the form of these declarations).
#include <winstring.h>

#include "platform/windows/winrt/abi_foundation.h"

namespace twl::abi {

inline constexpr const char* session_manager_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";
inline constexpr const char* session_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSession";
inline constexpr const char* media_properties_class =
    "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionMediaProperties";

inline constexpr GUID iid_session_manager_statics = {
    0x2050c4ee, 0x11a0, 0x57de, {0xae, 0xd7, 0xc9, 0x7c, 0x70, 0x33, 0x82, 0x45}};
inline constexpr GUID iid_session_manager = {
    0xcace8eac, 0xe86e, 0x504a, {0xab, 0x31, 0x5f, 0xf8, 0xff, 0x1b, 0xce, 0x49}};
inline constexpr GUID iid_session = {
    0x7148c835, 0x9b14, 0x5ae2, {0xab, 0x85, 0xdc, 0x9b, 0x1c, 0x14, 0xe1, 0xa8}};
inline constexpr GUID iid_media_properties = {
    0x68856cf6, 0xadb4, 0x54b2, {0xac, 0x16, 0x05, 0x83, 0x79, 0x07, 0xac, 0xb6}};
inline constexpr GUID iid_playback_info = {
    0x94b4b6cf, 0xe8ba, 0x51ad, {0x87, 0xa7, 0xc1, 0x0a, 0xde, 0x10, 0x61, 0x27}};

// GlobalSystemMediaTransportControlsSessionPlaybackStatus
inline constexpr int playback_status_playing = 4;

struct MediaPropertiesVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_Title)(void* self, HSTRING* value);
  AbiUnusedSlot get_Subtitle;
  AbiUnusedSlot get_AlbumArtist;
  HRESULT(STDMETHODCALLTYPE* get_Artist)(void* self, HSTRING* value);
  AbiUnusedSlot get_AlbumTitle;
  AbiUnusedSlot get_TrackNumber;
  AbiUnusedSlot get_Genres;
  AbiUnusedSlot get_AlbumTrackCount;
  AbiUnusedSlot get_PlaybackType;
  HRESULT(STDMETHODCALLTYPE* get_Thumbnail)(void* self, RandomAccessStreamReference** value);
};
using MediaProperties = Object<MediaPropertiesVtbl>;

struct PlaybackInfoVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot get_Controls;
  HRESULT(STDMETHODCALLTYPE* get_PlaybackStatus)(void* self, int* status);
  AbiUnusedSlot get_PlaybackType;
  AbiUnusedSlot get_AutoRepeatMode;
  AbiUnusedSlot get_PlaybackRate;
  AbiUnusedSlot get_IsShuffleActive;
};
using PlaybackInfo = Object<PlaybackInfoVtbl>;

using ControlOperation = AsyncOperation<boolean>;
struct SessionVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* get_SourceAppUserModelId)(void* self, HSTRING* value);
  HRESULT(STDMETHODCALLTYPE* TryGetMediaPropertiesAsync)
  (void* self, AsyncOperation<MediaProperties*>** operation);
  AbiUnusedSlot GetTimelineProperties;
  HRESULT(STDMETHODCALLTYPE* GetPlaybackInfo)(void* self, PlaybackInfo** info);
  AbiUnusedSlot TryPlayAsync;
  AbiUnusedSlot TryPauseAsync;
  AbiUnusedSlot TryStopAsync;
  AbiUnusedSlot TryRecordAsync;
  AbiUnusedSlot TryFastForwardAsync;
  AbiUnusedSlot TryRewindAsync;
  HRESULT(STDMETHODCALLTYPE* TrySkipNextAsync)(void* self, ControlOperation** operation);
  HRESULT(STDMETHODCALLTYPE* TrySkipPreviousAsync)(void* self, ControlOperation** operation);
  AbiUnusedSlot TryChangeChannelUpAsync;
  AbiUnusedSlot TryChangeChannelDownAsync;
  HRESULT(STDMETHODCALLTYPE* TryTogglePlayPauseAsync)(void* self, ControlOperation** operation);
  AbiUnusedSlot TryChangeAutoRepeatModeAsync;
  AbiUnusedSlot TryChangePlaybackRateAsync;
  AbiUnusedSlot TryChangeShuffleActiveAsync;
  AbiUnusedSlot TryChangePlaybackPositionAsync;
  AbiUnusedSlot add_TimelinePropertiesChanged;
  AbiUnusedSlot remove_TimelinePropertiesChanged;
  AbiUnusedSlot add_PlaybackInfoChanged;
  AbiUnusedSlot remove_PlaybackInfoChanged;
  AbiUnusedSlot add_MediaPropertiesChanged;
  AbiUnusedSlot remove_MediaPropertiesChanged;
};
using Session = Object<SessionVtbl>;

struct SessionManagerVtbl {
  InspectableVtbl inspectable;
  AbiUnusedSlot GetCurrentSession;  // never consulted: the target is found by its player
  HRESULT(STDMETHODCALLTYPE* GetSessions)(void* self, VectorView<Session*>** sessions);
  AbiUnusedSlot add_CurrentSessionChanged;
  AbiUnusedSlot remove_CurrentSessionChanged;
  AbiUnusedSlot add_SessionsChanged;
  AbiUnusedSlot remove_SessionsChanged;
};
using SessionManager = Object<SessionManagerVtbl>;

struct SessionManagerStaticsVtbl {
  InspectableVtbl inspectable;
  HRESULT(STDMETHODCALLTYPE* RequestAsync)(void* self, AsyncOperation<SessionManager*>** operation);
};
using SessionManagerStatics = Object<SessionManagerStaticsVtbl>;

// Every slot we call, and every interface's total, as the system lays them out.
TWL_ABI_SLOT(SessionManagerStaticsVtbl, RequestAsync, 6);
TWL_ABI_TOTAL(SessionManagerStaticsVtbl, 7);
TWL_ABI_SLOT(SessionManagerVtbl, GetSessions, 7);
TWL_ABI_TOTAL(SessionManagerVtbl, 12);
TWL_ABI_SLOT(SessionVtbl, get_SourceAppUserModelId, 6);
TWL_ABI_SLOT(SessionVtbl, TryGetMediaPropertiesAsync, 7);
TWL_ABI_SLOT(SessionVtbl, GetPlaybackInfo, 9);
TWL_ABI_SLOT(SessionVtbl, TrySkipNextAsync, 16);
TWL_ABI_SLOT(SessionVtbl, TrySkipPreviousAsync, 17);
TWL_ABI_SLOT(SessionVtbl, TryTogglePlayPauseAsync, 20);
TWL_ABI_TOTAL(SessionVtbl, 31);
TWL_ABI_SLOT(MediaPropertiesVtbl, get_Title, 6);
TWL_ABI_SLOT(MediaPropertiesVtbl, get_Artist, 9);
TWL_ABI_SLOT(MediaPropertiesVtbl, get_Thumbnail, 15);
TWL_ABI_TOTAL(MediaPropertiesVtbl, 16);
TWL_ABI_SLOT(PlaybackInfoVtbl, get_PlaybackStatus, 7);
TWL_ABI_TOTAL(PlaybackInfoVtbl, 12);

}  // namespace twl::abi
