#include "platform/linux/pulse_loopback_capture.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace twl {
namespace {

// Everything one connection knows. Lives on the capturing thread's stack; every callback runs
// on that thread, inside the main loop.
struct Session {
  Session(const LoopbackCapture::Delivery& d, const LoopbackCapture::ErrorReport& r,
          std::chrono::milliseconds p, std::chrono::milliseconds f)
      : deliver(d), report(r), period(p), fragment(f) {}

  const LoopbackCapture::Delivery& deliver;
  const LoopbackCapture::ErrorReport& report;
  std::chrono::milliseconds period;
  std::chrono::milliseconds fragment;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  std::string sink;  // the sink whose monitor `stream` records
  std::size_t channels = 0;
  std::size_t period_samples = 0;
  std::vector<float> pending;  // samples that do not yet fill a period
  bool failed = false;         // the stream broke: start over on a new connection

  // The server's words for the context's last error.
  void report_error() const {
    if (report) report(Error{pa_strerror(pa_context_errno(context))});
  }

  void drop_stream() {
    if (!stream) return;
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
    sink.clear();
    pending.clear();
  }

  // The monitor hands over fragments of several periods (or whatever the server has at hand);
  // the analysis gets whole periods, as an audio device's period would hand them over.
  void take(const float* samples, std::size_t count) {
    pending.insert(pending.end(), samples, samples + count);
    std::size_t used = 0;
    while (pending.size() - used >= period_samples) {
      deliver(std::span<const float>(pending.data() + used, period_samples), channels);
      used += period_samples;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
  }
};

void on_read(pa_stream* stream, std::size_t, void* data) {
  auto& session = *static_cast<Session*>(data);
  const void* chunk = nullptr;
  std::size_t bytes = 0;
  while (pa_stream_peek(stream, &chunk, &bytes) == 0 && bytes > 0) {
    if (chunk) {
      session.take(static_cast<const float*>(chunk), bytes / sizeof(float));
    } else {
      session.pending.clear();  // a hole: what was gathered no longer joins up with what follows
    }
    pa_stream_drop(stream);
  }
}

void on_stream_state(pa_stream* stream, void* data) {
  auto& session = *static_cast<Session*>(data);
  if (pa_stream_get_state(stream) != PA_STREAM_FAILED) return;
  session.report_error();
  session.failed = true;
}

void on_sink_to_capture(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto& session = *static_cast<Session*>(data);
  if (eol != 0 || !info || !info->monitor_source_name) return;
  if (session.stream && session.sink == info->name) return;
  session.drop_stream();

  // The sink's own rate and channel layout, so the server only converts samples to float.
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, info->sample_spec.rate,
                            info->sample_spec.channels};
  pa_stream* stream = pa_stream_new(session.context, "Spectrum", &spec, &info->channel_map);
  if (!stream) return;  // no stream can be built: no capture, no message
  // Without a fragment size the server hands a record stream seconds of audio at once.
  // DONT_MOVE: when the sink goes, the stream ends rather than being moved to a microphone.
  // DONT_INHIBIT_AUTO_SUSPEND: listening must not keep an idle output device awake; a suspended
  // sink plays nothing, so there is nothing to analyse until it wakes for the next sound.
  pa_buffer_attr attr;
  std::memset(&attr, 0xff, sizeof attr);
  attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(
      static_cast<pa_usec_t>(std::chrono::microseconds(session.fragment).count()), &spec));
  pa_stream_set_read_callback(stream, on_read, &session);
  pa_stream_set_state_callback(stream, on_stream_state, &session);
  if (pa_stream_connect_record(
          stream, info->monitor_source_name, &attr,
          static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE |
                                         PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND)) < 0) {
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_unref(stream);
    return;
  }
  session.stream = stream;
  session.sink = info->name;
  session.channels = spec.channels;
  const std::size_t frames =
      static_cast<std::size_t>(spec.rate) * static_cast<std::size_t>(session.period.count()) / 1000;
  session.period_samples = std::max<std::size_t>(frames, 1) * spec.channels;
  session.pending.reserve(attr.fragsize / sizeof(float) + 2 * session.period_samples);
}

void on_server_for_capture(pa_context* context, const pa_server_info* info, void* data) {
  auto& session = *static_cast<Session*>(data);
  if (!info || !info->default_sink_name || !*info->default_sink_name) {
    session.drop_stream();  // no default output device: nothing to capture until one appears
    return;
  }
  if (session.stream && session.sink == info->default_sink_name) return;
  if (pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                          on_sink_to_capture, data)) {
    pa_operation_unref(op);
  }
}

void ask_for_default_sink(Session& session) {
  if (pa_operation* op =
          pa_context_get_server_info(session.context, on_server_for_capture, &session)) {
    pa_operation_unref(op);
  }
}

void on_event(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* data) {
  // The default sink is part of the server's own record.
  if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) {
    ask_for_default_sink(*static_cast<Session*>(data));
  }
}

}  // namespace

PulseLoopbackCapture::PulseLoopbackCapture(std::string server, std::chrono::milliseconds retry,
                                           std::chrono::milliseconds period,
                                           std::chrono::milliseconds fragment)
    : server_(std::move(server)), retry_(retry), period_(period), fragment_(fragment) {}

Result<void> PulseLoopbackCapture::run(const Delivery& deliver, const ErrorReport& report) {
  while (!stopping_) {
    capture_once(deliver, report);
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, retry_, [this] { return stopping_.load(); });
  }
  return {};  // no server yet is no failure: it is tried again until stop()
}

void PulseLoopbackCapture::stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  if (loop_) pa_mainloop_wakeup(loop_);
  wake_.notify_all();
}

void PulseLoopbackCapture::capture_once(const Delivery& deliver, const ErrorReport& report) {
  pa_mainloop* loop = pa_mainloop_new();
  if (!loop) return;
  {
    std::lock_guard lock(mutex_);
    loop_ = loop;
  }
  Session session{deliver, report, period_, fragment_};
  session.context = pa_context_new(pa_mainloop_get_api(loop), "Tidewell");
  if (session.context &&
      pa_context_connect(session.context, server_.empty() ? nullptr : server_.c_str(),
                         PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    bool ready = false;
    while (!stopping_ && !session.failed) {
      const auto state = pa_context_get_state(session.context);
      if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        // Refused at the start is simply no server; losing one we had is a capture error.
        if (ready) session.report_error();
        break;
      }
      if (state == PA_CONTEXT_READY && !ready) {
        ready = true;
        pa_context_set_subscribe_callback(session.context, on_event, &session);
        if (pa_operation* op = pa_context_subscribe(session.context, PA_SUBSCRIPTION_MASK_SERVER,
                                                    nullptr, nullptr)) {
          pa_operation_unref(op);
        }
        ask_for_default_sink(session);
      }
      if (pa_mainloop_iterate(loop, 1, nullptr) < 0) break;
    }
  }
  if (session.context) {
    session.drop_stream();
    pa_context_set_subscribe_callback(session.context, nullptr, nullptr);
    pa_context_disconnect(session.context);
    pa_context_unref(session.context);
  }
  {
    std::lock_guard lock(mutex_);
    loop_ = nullptr;
  }
  pa_mainloop_free(loop);
}

}  // namespace twl
