/*
 * Reads the volume by going from the device enumerator to the default render endpoint and on to
 * its volume interface. Each step needs the one before, and a failing call ends the reading with
 * nothing.
 */
#include "platform/windows/core_audio_master_volume.h"

#include <windows.h>
//
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include "platform/windows/com/com_ptr.h"
#include "platform/windows/com_for_thread.h"

namespace twl {

std::optional<float> CoreAudioMasterVolume::read() {
  // Comes first because CoCreateInstance fails on a thread where COM is not initialised.
  ensure_com_for_thread();
  ComPtr<IMMDeviceEnumerator> enumerator;
  if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              __uuidof(IMMDeviceEnumerator), enumerator.put_void()))) {
    return std::nullopt;
  }
  ComPtr<IMMDevice> device;
  if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.put()))) {
    return std::nullopt;
  }
  ComPtr<IAudioEndpointVolume> volume;
  if (FAILED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                              volume.put_void()))) {
    return std::nullopt;
  }
  float level = 0;
  if (FAILED(volume->GetMasterVolumeLevelScalar(&level))) return std::nullopt;
  return level;
}

}  // namespace twl
