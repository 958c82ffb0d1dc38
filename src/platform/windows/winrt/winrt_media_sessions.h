#pragma once
// Media sessions through the system's global media transport controls
// (Windows.Media.Control), declared by hand. The manager, its sessions and their properties are
// asked for afresh at every call; every wait is bounded, so a system without these classes (or
// a player that does not answer) gives the failure answers quickly.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/media_sessions.h"
#include "platform/windows/winrt/abi_media_control.h"

namespace twl {

// A thumbnail larger than this is no cover: a player must not make the host hold a huge picture.
inline constexpr std::size_t winrt_max_thumbnail_bytes = 4u << 20;

std::unique_ptr<MediaSessions> make_winrt_media_sessions();

// The same on session manager statics from elsewhere than the system's activation (a stand-in);
// called at every use, in the multithreaded apartment.
using SessionManagerSource = std::function<HRESULT(abi::SessionManagerStatics** statics)>;
std::unique_ptr<MediaSessions> make_winrt_media_sessions(SessionManagerSource source);

}  // namespace twl
