/*
 * Turns the sound server's asynchronous replies into one blocking reading. read() connects if
 * needed and asks for the server's details; that callback asks for the default sink, and the
 * sink's callback fills `query_`. Callbacks run only while run_until() turns the loop, on the
 * reading thread, so `query_` needs no lock. One deadline covers both connecting and asking.
 */
#include "platform/linux/pulse_master_volume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

namespace twl {
namespace {

using Query = PulseMasterVolume::Query;

// Runs once for the sink with `eol` 0, then again with a positive `eol` to close the list, so the
// volume is stored before `done` is set. PA_VOLUME_NORM is 65536: a loudest channel of 32768 gives
// 0.5, and amplified sinks can exceed 1.0.
void on_default_sink_volume(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto& query = *static_cast<Query*>(data);
  if (eol < 0) {
    query.failed = true;
  } else if (eol > 0) {
    query.done = true;
  } else if (info && !query.volume) {
    // The loudest channel, as the system's own master level: 1.0 is the sink's nominal 100 %.
    query.volume = static_cast<float>(static_cast<double>(pa_cvolume_max(&info->volume)) /
                                      static_cast<double>(PA_VOLUME_NORM));
  }
}

// On success neither flag is set here: the reading goes on until the sink's callback sets one.
void on_server_for_volume(pa_context* context, const pa_server_info* info, void* data) {
  auto& query = *static_cast<Query*>(data);
  if (!info || !info->default_sink_name) {
    query.failed = true;
    return;
  }
  pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                      on_default_sink_volume, data);
  if (!op) {
    query.failed = true;
    return;
  }
  pa_operation_unref(op);
}

bool broken(pa_context* context) {
  auto state = pa_context_get_state(context);
  return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

}  // namespace

PulseMasterVolume::PulseMasterVolume(std::string server, std::chrono::milliseconds deadline)
    : server_(std::move(server)), deadline_(deadline) {}

PulseMasterVolume::~PulseMasterVolume() {
  drop_connection();
}

void PulseMasterVolume::drop_connection() {
  // Disconnecting cancels pending operations without calling them back.
  if (context_) {
    // The context goes before the loop, whose API it was built on.
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  if (loop_) {
    pa_mainloop_free(loop_);
    loop_ = nullptr;
  }
}

template <class F>
bool PulseMasterVolume::run_until(F finished, std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  // Tested first, so an answer already received counts even if the deadline has passed since.
  while (!finished()) {
    if (broken(context_)) return false;
    auto left = duration_cast<microseconds>(deadline - steady_clock::now());
    // A negative timeout would make the loop wait without limit, so it must not get that far.
    if (left.count() <= 0) return false;
    if (pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 ||
        pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0) {
      return false;
    }
  }
  return true;
}

// On failure this may leave a loop or a context behind; read() clears them with drop_connection().
bool PulseMasterVolume::connect(std::chrono::steady_clock::time_point deadline) {
  loop_ = pa_mainloop_new();
  if (!loop_) return false;
  context_ = pa_context_new(pa_mainloop_get_api(loop_), "Tidewell");
  if (!context_) return false;
  if (pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(),
                         PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return false;
  }
  return run_until([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }, deadline);
}

std::optional<float> PulseMasterVolume::read() {
  const auto deadline = std::chrono::steady_clock::now() + deadline_;
  if (context_ && pa_context_get_state(context_) != PA_CONTEXT_READY) drop_connection();
  if (!context_ && !connect(deadline)) {
    drop_connection();
    return std::nullopt;
  }

  // Cleared before asking: an old `done` would end the wait at once, and an old volume would keep
  // the new one from being stored.
  query_ = Query{};
  pa_operation* op = pa_context_get_server_info(context_, on_server_for_volume, &query_);
  if (!op) {
    drop_connection();
    return std::nullopt;
  }
  pa_operation_unref(op);
  if (!run_until([this] { return query_.done || query_.failed; }, deadline)) {
    // A reply may still be on its way to `query_`: start over with a new connection.
    drop_connection();
    return std::nullopt;
  }
  // The connection is kept here, as no callback is still pending. The volume is empty if the list
  // closed without a sink.
  if (query_.failed) return std::nullopt;
  return query_.volume;
}

}  // namespace twl
