#include "app/host.h"

namespace twl {

Host::Host(SystemBackends backends)
    : endpoints(std::move(backends.endpoints)),
      monitors(std::move(backends.monitors)),
      media(std::move(backends.media)),
      window_control(std::move(backends.window_control)),
      spectrum_backends(std::move(backends.spectrum)),
      language(backends.language.system, std::move(backends.language.choice_file),
               backends.language.write ? std::move(backends.language.write)
                                       : LanguageSetting::Writer(write_language_choice)),
      kept_store(std::move(backends.kept_store_file)) {
  fill_monitor_state(state, monitors);
}

Host::~Host() {
  // The command workers first: an asynchronous command may still start an animation, and any
  // command may reach every member below.
  runtime.stop();
  // The store's writes finish what they started; nothing else waits on them.
  store_writes.stop();
  // Then the probes, which use the monitor backends and answer through the commands' replies.
  probes.stop();
  // Then the animations, which move windows through window_control and end with a host event.
  island_animations.stop();
  // Then the spectrum's sends, which read the levels and emit host events.
  spectrum_pusher.stop();
  // No thread of the host's own is left: the members go in any order. The threads of
  // background_threads.h are detached and last until the process ends, which never destroys
  // the host it gave them.
}

}  // namespace twl
