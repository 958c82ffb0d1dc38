#include "app/background_threads.h"

namespace twl {

bool start_audio_capture_thread(Host&, std::string&) {
  return true;
}

bool start_power_volume_watcher_thread(Host&, std::string&) {
  return true;
}

}  // namespace twl
