#pragma once
// The system's media sessions: one per player that publishes what it plays.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/media_session.h"
#include "core/result.h"

namespace twl {

struct MediaSessionEntry {
  std::string handle;                 // names the session in the calls below
  std::optional<std::string> app_id;  // nothing when it could not be read
};

// A session as the "any" player weighs it.
struct SurveyedSession {
  std::string handle;
  std::string name;  // the player's own name for people; empty when it gives none
  PlaybackState state = PlaybackState::Other;
  bool current = false;  // the system's current session, where the system has one
};

struct MediaProperties {
  std::string title;   // empty when unreadable
  std::string artist;  // empty when unreadable
};

// A cover the player publishes: its bytes, the address of a picture on the web, or a file on
// this machine that the caller reads (it may sit on a share that never answers).
struct ThumbnailBytes {
  std::string bytes;
};
struct ThumbnailAddress {
  std::string url;
};
struct ThumbnailFile {
  std::string path;
};
using Thumbnail = std::variant<ThumbnailBytes, ThumbnailAddress, ThumbnailFile>;

class MediaSessions {
 public:
  virtual ~MediaSessions() = default;
  // In the system's order; empty when there is no session or the system cannot be asked.
  virtual std::vector<MediaSessionEntry> list() = 0;
  // Every session with its state and name, in the system's order. This default knows only
  // playing or not, and names a session by its application id.
  virtual std::vector<SurveyedSession> survey() {
    std::vector<SurveyedSession> out;
    for (auto& entry : list()) {
      auto state = is_playing(entry.handle) ? PlaybackState::Playing : PlaybackState::Paused;
      out.push_back({entry.handle, entry.app_id.value_or(""), state, false});
    }
    return out;
  }
  // False when the status cannot be read.
  virtual bool is_playing(const std::string& handle) = 0;
  // The properties, or why they cannot be read.
  virtual Result<MediaProperties> properties(const std::string& handle) = 0;
  // Nothing when there is none or it cannot be read; never empty bytes.
  virtual std::optional<Thumbnail> thumbnail(const std::string& handle) = 0;
  // Fire and forget: whether the player obeys is not noticed.
  virtual void send(const std::string& handle, MediaControl control) = 0;
};

}  // namespace twl
