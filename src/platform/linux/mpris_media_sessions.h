#pragma once
// Media sessions as MPRIS players on the D-Bus session bus.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/media_sessions.h"

namespace twl {

// How long one call may wait for a player that does not answer.
inline constexpr std::chrono::milliseconds mpris_call_timeout{1000};

// `bus_address` empty: the session bus the environment names (never one started on demand).
std::unique_ptr<MediaSessions> make_mpris_media_sessions(std::string bus_address = {});

}  // namespace twl
