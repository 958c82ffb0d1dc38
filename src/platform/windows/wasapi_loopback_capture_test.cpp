/*
 * Checks the format choice with hand-built headers, then runs a real loopback capture on a second
 * thread and stops it, and reads the master volume twice. The last two depend on the machine's
 * audio: they skip themselves when run() ends within half a second or no volume can be read.
 */
#include "platform/windows/wasapi_loopback_capture.h"

#include <gtest/gtest.h>
#include <windows.h>
//
#include <mmreg.h>

#include <future>

#include "platform/windows/core_audio_master_volume.h"

namespace twl {
namespace {

// For plain tags cbSize stays 0, so capture_sample_format() does not look at the sub-format; only
// the extensible tag announces the 22 extra bytes.
WAVEFORMATEXTENSIBLE format(WORD tag, WORD bits, GUID sub_format = GUID{}) {
  WAVEFORMATEXTENSIBLE f{};
  f.Format.wFormatTag = tag;
  f.Format.nChannels = 2;
  f.Format.wBitsPerSample = bits;
  if (tag == WAVE_FORMAT_EXTENSIBLE) {
    f.Format.cbSize = 22;
    f.Samples.wValidBitsPerSample = bits;
    f.SubFormat = sub_format;
  }
  return f;
}

TEST(WasapiLoopbackCapture, OnlyFloatAndSigned16SamplesAreCaptured) {
  struct Case {
    WAVEFORMATEXTENSIBLE format;
    CaptureSampleFormat expected;
  };
  const Case cases[] = {
      {format(WAVE_FORMAT_IEEE_FLOAT, 32), CaptureSampleFormat::Float32},
      {format(WAVE_FORMAT_PCM, 16), CaptureSampleFormat::Signed16},
      {format(WAVE_FORMAT_EXTENSIBLE, 32, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT),
       CaptureSampleFormat::Float32},
      {format(WAVE_FORMAT_EXTENSIBLE, 16, KSDATAFORMAT_SUBTYPE_PCM), CaptureSampleFormat::Signed16},
      {format(WAVE_FORMAT_EXTENSIBLE, 24, KSDATAFORMAT_SUBTYPE_PCM),
       CaptureSampleFormat::Unsupported},
      {format(WAVE_FORMAT_PCM, 32), CaptureSampleFormat::Unsupported},
      {format(WAVE_FORMAT_IEEE_FLOAT, 64), CaptureSampleFormat::Unsupported},
      {format(WAVE_FORMAT_EXTENSIBLE, 32, GUID{}), CaptureSampleFormat::Unsupported},
  };
  // Format is the first member of the extensible structure, so a reference to it can be cast back
  // to reach SubFormat.
  for (const auto& c : cases) EXPECT_EQ(capture_sample_format(c.format.Format), c.expected);
}

// With the private sound server the test script starts, the default render endpoint exists.
TEST(WasapiLoopbackCapture, CapturesTheDefaultRenderEndpointUntilStopped) {
  WasapiLoopbackCapture capture;
  auto running = std::async(std::launch::async,
                            [&] { return capture.run([](auto, auto) {}, [](const Error&) {}); });
  // run() blocks for as long as capture works, so a result this early means it ended by itself.
  if (running.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready) {
    // Wine 8 makes the loopback client but refuses its capture service.
    GTEST_SKIP() << "not run: loopback capture unavailable here: " << describe(running.get());
  }
  capture.stop();
  // The stop event wakes the wait at once; the limit is also longer than the loop's own timeout of
  // 2 seconds.
  ASSERT_EQ(running.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  Result<void> ended = running.get();
  EXPECT_TRUE(ended.ok()) << describe(ended);
}

TEST(CoreAudioMasterVolume, ReadsTheDefaultDevicesVolume) {
  CoreAudioMasterVolume volume;
  auto level = volume.read();
  if (!level) GTEST_SKIP() << "not run: no default playback device (no sound server)";
  EXPECT_GE(*level, 0.0f);
  EXPECT_LE(*level, 1.0f);
  EXPECT_EQ(volume.read(), level) << "every reading is made afresh and agrees";
}

}  // namespace
}  // namespace twl
