#include "platform/linux/pulse_master_volume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <memory>

namespace twl {
namespace {

struct Query {
  bool done = false;
  bool failed = false;
  std::optional<float> volume;
};

void fail(Query& query) {
  query.failed = true;
}

void on_sink(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto& query = *static_cast<Query*>(data);
  if (eol < 0) return fail(query);
  if (eol > 0) {
    query.done = true;
    return;
  }
  if (info && !query.volume) {
    // The loudest channel, as the system's own master level: 1.0 is the sink's nominal 100 %.
    query.volume = static_cast<float>(static_cast<double>(pa_cvolume_max(&info->volume)) /
                                      static_cast<double>(PA_VOLUME_NORM));
  }
}

void on_server(pa_context* context, const pa_server_info* info, void* data) {
  auto& query = *static_cast<Query*>(data);
  if (!info || !info->default_sink_name) return fail(query);
  pa_operation* op =
      pa_context_get_sink_info_by_name(context, info->default_sink_name, on_sink, data);
  if (!op) return fail(query);
  pa_operation_unref(op);
}

void on_state(pa_context* context, void* data) {
  auto& query = *static_cast<Query*>(data);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
      pa_operation* op = pa_context_get_server_info(context, on_server, data);
      if (!op) return fail(query);
      pa_operation_unref(op);
      break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      fail(query);
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<float> PulseMasterVolume::read() {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + deadline_;

  std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(),
                                                                 pa_mainloop_free);
  if (!loop) return std::nullopt;
  std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
      pa_context_new(pa_mainloop_get_api(loop.get()), "Tidewell"), pa_context_unref);
  if (!context) return std::nullopt;

  Query query;
  pa_context_set_state_callback(context.get(), on_state, &query);
  if (pa_context_connect(context.get(), server_.empty() ? nullptr : server_.c_str(),
                         PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return std::nullopt;
  }
  while (!query.done && !query.failed) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    if (pa_mainloop_prepare(loop.get(), static_cast<int>(left.count())) < 0 ||
        pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0) {
      break;
    }
  }
  pa_context_set_state_callback(context.get(), nullptr, nullptr);
  pa_context_disconnect(context.get());
  if (!query.done) return std::nullopt;
  return query.volume;
}

}  // namespace twl
