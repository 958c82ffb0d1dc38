/*
 * Records what the default playback device plays and hands it on as float samples. run() works on
 * its caller's thread: it sets the client up step by step, then sleeps until a buffer is ready or
 * stop() sets the shared event. Each packet is copied, given back to the audio engine and then
 * delivered. Setup failures come back as the result, while a failure during capture goes to the
 * report callback and run() still returns success.
 */
#include "platform/windows/wasapi_loopback_capture.h"

#include <windows.h>
//
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>

#include <vector>

#include "core/audio_spectrum.h"
#include "platform/windows/com/com_ptr.h"
#include "platform/windows/com/hresult_text.h"
#include "platform/windows/com_for_thread.h"

namespace twl {
namespace {

struct CoTaskMemDeleter {
  void operator()(void* p) const { CoTaskMemFree(p); }
};

std::string failure(const char* step, HRESULT result) {
  return std::string(step) + " failed with " + hresult_code(result);
}

}  // namespace

CaptureSampleFormat capture_sample_format(const WAVEFORMATEX& format) {
  WORD tag = format.wFormatTag;
  // The extensible form has 22 more bytes after WAVEFORMATEX, so cbSize is checked before
  // SubFormat is read through the cast. The bit count still decides below: extensible PCM with 24
  // bits becomes plain PCM here and ends as Unsupported.
  if (tag == WAVE_FORMAT_EXTENSIBLE && format.cbSize >= 22) {
    const auto& extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format);
    if (extensible.SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)
      tag = WAVE_FORMAT_IEEE_FLOAT;
    else if (extensible.SubFormat == KSDATAFORMAT_SUBTYPE_PCM)
      tag = WAVE_FORMAT_PCM;
  }
  if (tag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32) {
    return CaptureSampleFormat::Float32;
  }
  if (tag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16) return CaptureSampleFormat::Signed16;
  return CaptureSampleFormat::Unsupported;
}

// Manual reset, and nothing resets it: a stop() made before run() reaches its wait still counts,
// and a later run() on the same object ends at its first wait.
WasapiLoopbackCapture::WasapiLoopbackCapture()
    : stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// run() must have returned by now, since it waits on this handle.
WasapiLoopbackCapture::~WasapiLoopbackCapture() {
  if (stop_event_) CloseHandle(stop_event_);
}

void WasapiLoopbackCapture::stop() {
  if (stop_event_) SetEvent(stop_event_);
}

Result<void> WasapiLoopbackCapture::run(const Delivery& deliver, const ErrorReport& report) {
  ensure_com_for_thread();
  auto fail = [](const char* step, HRESULT result) { return Error{failure(step, result)}; };

  ComPtr<IMMDeviceEnumerator> enumerator;
  HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                __uuidof(IMMDeviceEnumerator), enumerator.put_void());
  if (FAILED(hr)) return fail("CoCreateInstance(MMDeviceEnumerator)", hr);
  ComPtr<IMMDevice> device;
  hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.put());
  if (FAILED(hr)) return fail("GetDefaultAudioEndpoint", hr);
  ComPtr<IAudioClient> client;
  hr = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client.put_void());
  if (FAILED(hr)) return fail("Activate(IAudioClient)", hr);
  WAVEFORMATEX* raw_format = nullptr;
  hr = client->GetMixFormat(&raw_format);
  if (FAILED(hr)) return fail("GetMixFormat", hr);
  std::unique_ptr<WAVEFORMATEX, CoTaskMemDeleter> format(raw_format);
  const CaptureSampleFormat sample_format = capture_sample_format(*format);
  if (sample_format == CaptureSampleFormat::Unsupported || format->nChannels == 0)
    return fail("the mix format's sample type", E_NOTIMPL);
  hr = client->Initialize(AUDCLNT_SHAREMODE_SHARED,
                          AUDCLNT_STREAMFLAGS_LOOPBACK | AUDCLNT_STREAMFLAGS_EVENTCALLBACK, 0, 0,
                          format.get(), nullptr);
  if (FAILED(hr)) return fail("IAudioClient::Initialize (loopback)", hr);
  HANDLE buffer_ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::unique_ptr<void, decltype(&CloseHandle)> buffer_event(buffer_ready, CloseHandle);
  if (!buffer_ready) return fail("CreateEvent", HRESULT_FROM_WIN32(GetLastError()));
  // An event-driven client needs its event handle before Start().
  hr = client->SetEventHandle(buffer_ready);
  if (FAILED(hr)) return fail("SetEventHandle", hr);
  ComPtr<IAudioCaptureClient> capture;
  hr = client->GetService(__uuidof(IAudioCaptureClient), capture.put_void());
  if (FAILED(hr)) return fail("GetService(IAudioCaptureClient)", hr);
  client->Start();  // a failure to start leaves the loop waiting: nothing is delivered

  const std::size_t channels = format->nChannels;
  std::vector<float> samples;
  HANDLE waits[2] = {stop_event_, buffer_ready};
  for (;;) {
    // Loopback streams signal only while something plays; the timeout keeps stop() prompt.
    DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 2000);
    // The stop event comes first in the array, so it wins when both are signalled. After a timeout
    // the loop goes on and looks for packets all the same.
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
    UINT32 packet = 0;
    // One wake may cover several packets, so they are drained until the size is 0. A failure of
    // either call leaves its code in hr for the check after this loop.
    while (SUCCEEDED(hr = capture->GetNextPacketSize(&packet)) && packet > 0) {
      BYTE* data = nullptr;
      UINT32 frames = 0;
      DWORD flags = 0;
      hr = capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr);
      if (FAILED(hr)) break;
      const std::size_t count = std::size_t{frames} * channels;
      // With this flag the buffer's contents are to be ignored, so zeros of the same length are
      // delivered: 480 frames of 2 channels give 960 zeros.
      if (flags & AUDCLNT_BUFFERFLAGS_SILENT) {
        samples.assign(count, 0.0f);
      } else if (sample_format == CaptureSampleFormat::Float32) {
        const auto* floats = reinterpret_cast<const float*>(data);
        samples.assign(floats, floats + count);
      } else {
        samples = samples_from_s16({reinterpret_cast<const std::int16_t*>(data), count});
      }
      // The samples are already copied, so the buffer goes back first and a slow callback does not
      // hold it.
      capture->ReleaseBuffer(frames);
      if (!samples.empty()) deliver(samples, channels);
    }
    if (FAILED(hr)) {
      // The device went away or the stream broke: said once, and capture ends.
      if (report) report(fail("capture", hr));
      break;
    }
  }
  client->Stop();
  return {};
}

}  // namespace twl
