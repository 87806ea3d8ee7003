/*
 * Tests the way from stored clip to sound output: conversion to interleaved stereo floats, mixing
 * of voices, and opening an SDL device. Conversion and mixer tests compare exact sample values and
 * need no device. The device tests choose SDL's driver through environment variables, which must
 * be set before the backend is opened, and skip themselves when the machine does not behave as
 * they need. ScopedEnv and StderrCapture change state of the whole process and restore it when
 * they go out of scope.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Sdl2AudioBackend.h"
#include "platform/core/Log.h"

namespace rg::test {
namespace {

// A WAV file's bytes around `data` (format 1 = PCM, 3 = float).
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
  // The header takes 44 bytes. The buffer has its full size from the start, and `at` moves through
  // the header as fields are written in file order.
  std::vector<std::uint8_t> b(44 + data.size());
  std::size_t at = 0;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    std::memcpy(b.data() + at, t, 4);
    at += 4;
  };
  const auto frame = static_cast<std::uint32_t>(channels * bits / 8);
  tag("RIFF");
  put(static_cast<std::uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(static_cast<std::uint32_t>(format), 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * frame, 4);
  put(frame, 2);
  put(static_cast<std::uint32_t>(bits), 2);
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  std::copy(data.begin(), data.end(), b.begin() + 44);
  return b;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A null clip can
// therefore come back, and callers check for it before they dereference it.
std::shared_ptr<AudioClip> Clip(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data) {
  std::string error;
  auto clip = AudioClip::FromWavBytes(Wav(format, channels, rate, bits, data), error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Copies the floats in the machine's own byte order, which matches the WAV format on little-endian
// machines.
std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// The size is asserted before indexing. Samples are interleaved, left then right, so the size is
// twice the number of frames. A failed ASSERT leaves this helper only, and the calling test goes
// on.
void ExpectSamples(const StereoSamples& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "sample " << i;
}

TEST(Sdl2AudioBackendTest, ClipsOfEveryStoredFormatBecomeStereoFloats) {
  struct Case {
    const char* name;
    int format, channels, bits;
    std::vector<std::uint8_t> data;
    std::vector<float> stereo;
  };
  // 8-bit samples are centred on 128, so 255 becomes (255 - 128) / 128 and 0 becomes -1. Wider
  // integers are signed and little-endian: 0x4000 / 32768 is 0.5 and 0xC000 is -0.5. A mono sample
  // is written to both sides.
  const Case cases[] = {
      {"8-bit mono (unsigned)", 1, 1, 8, {128, 255, 0}, {0, 0, 127 / 128.0f, 127 / 128.0f, -1, -1}},
      {"16-bit stereo", 1, 2, 16, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
      {"24-bit mono", 1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}, {0.5f, 0.5f, -1, -1}},
      {"float, three channels (the third is dropped)", 3, 3, 32, FloatBytes({0.25f, -0.75f, 1.0f}), {0.25f, -0.75f}},
      {"float out of range is clamped", 3, 1, 32, FloatBytes({3.0f}), {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = Clip(c.format, c.channels, 8000, c.bits, c.data);
    ASSERT_TRUE(clip);
    // The target rate equals the clip's own, so only the sample format and channels are changed.
    ExpectSamples(ConvertToStereo(*clip, 8000), c.stereo);
  }
}

TEST(Sdl2AudioBackendTest, RateChangesInterpolateAndKeepTheLength) {
  // 16-bit mono ramp 0, 0.5 at 4000 Hz.
  auto clip = Clip(1, 1, 4000, 16, {0x00, 0x00, 0x00, 0x40});
  ASSERT_TRUE(clip);
  // Doubling the rate turns 2 frames into 4, read at source positions 0, 0.5, 1 and 1.5. Position
  // 0.5 lies halfway between 0 and 0.5, giving 0.25; past the last frame there is nothing to blend
  // with, so its value is held.
  ExpectSamples(ConvertToStereo(*clip, 8000), {0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f});
  // At half the rate one frame is left, taken from position 0.
  ExpectSamples(ConvertToStereo(*clip, 2000), {0, 0});
  EXPECT_TRUE(ConvertToStereo(*AudioClip::Silence(0), 48000).empty());
}

std::shared_ptr<const StereoSamples> Samples(std::vector<float> s) {
  return std::make_shared<const StereoSamples>(std::move(s));
}

TEST(Sdl2AudioBackendTest, TheMixerAddsVoicesLoopsAndDropsFinishedOneShots) {
  AudioMixer mixer;
  const auto oneShot = mixer.Add(Samples({0.5f, -0.5f, 0.25f, -0.25f}), 1.0f, false);
  mixer.Add(Samples({0.1f, 0.2f}), 0.5f, true);
  // Filled with 9 to show that Mix overwrites the buffer and does not add to what is there.
  std::vector<float> out(8, 9.0f);
  mixer.Mix(out.data(), 4);
  // The loop contributes 0.05 and 0.1 to each frame after its gain of 0.5. The one-shot lasts two
  // frames, so the first sample is 0.5 + 0.05 and the last two frames hold the loop alone.
  ExpectSamples(out, {0.55f, -0.4f, 0.3f, -0.15f, 0.05f, 0.1f, 0.05f, 0.1f});
  EXPECT_EQ(mixer.VoiceCount(), 1) << "the one-shot ended";
  mixer.Remove(oneShot);  // already gone: nothing happens
  EXPECT_EQ(mixer.VoiceCount(), 1);

  const auto loud = mixer.Add(Samples({0.9f, -0.9f}), 2.0f, true);
  mixer.Mix(out.data(), 2);
  // The left side would be 0.9 * 2 + 0.05 = 1.85 and the right -1.7; both are cut to the range
  // [-1, 1].
  ExpectSamples({out.begin(), out.begin() + 4}, {1, -1, 1, -1});  // clamped sums
  mixer.Remove(loud);
  mixer.Mix(out.data(), 1);
  ExpectSamples({out.begin(), out.begin() + 2}, {0.05f, 0.1f});
}

TEST(Sdl2AudioBackendTest, AHeldVoiceIsSilentAndGoesOnFromWhereItWas) {
  AudioMixer mixer;
  const auto voice = mixer.Add(Samples({0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}), 1.0f, false);
  std::vector<float> out(2);
  mixer.Mix(out.data(), 1);
  // One frame has been played. Mixing while held must neither advance the voice nor drop it, so
  // the next frame heard is the second, 0.2.
  mixer.SetPaused(voice, true);
  mixer.Mix(out.data(), 1);
  ExpectSamples(out, {0, 0});
  EXPECT_EQ(mixer.VoiceCount(), 1) << "a held one-shot is not over";
  mixer.SetPaused(voice, false);
  mixer.Mix(out.data(), 1);
  ExpectSamples(out, {0.2f, 0.2f});
}

TEST(Sdl2AudioBackendTest, AOneShotLongerThanOneBufferGoesOnInTheNext) {
  AudioMixer mixer;
  mixer.Add(Samples({0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}), 1.0f, false);
  std::vector<float> out(4);
  mixer.Mix(out.data(), 2);
  ExpectSamples(out, {0.1f, 0.1f, 0.2f, 0.2f});
  mixer.Mix(out.data(), 2);
  // Three frames over two buffers of two: the second buffer starts at the third frame, and its
  // rest is filled with silence.
  ExpectSamples(out, {0.3f, 0.3f, 0, 0});
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps only the pointer to the name, so the name must outlive the object. The old value is
  // copied, because the text getenv returns may change once setenv runs.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left as an empty string, which
    // programs can tell apart.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Sdl2AudioBackendTest, WithoutADeviceTheNullBackendStaysWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "robogrip-none");
  // The current backend is kept for the end of the test; after installing null, the null backend
  // is expected to be the current one.
  auto previous = AudioBackend::Install(nullptr);
  LogCapture log;
  EXPECT_FALSE(Sdl2AudioBackend::Install());
  EXPECT_FALSE(Sdl2AudioBackend::Install());
  EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioBackend::Current()), nullptr);
  // Two failed attempts, one warning: the second must not repeat it.
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("no audio device"), std::string::npos);
  AudioBackend::Install(std::move(previous));
}

// What the process writes to standard error (fd 2, where libraries print) while it lives.
class StderrCapture {
 public:
  // The real standard error is kept as a duplicate in saved_. Flushing before the switch sends
  // text already buffered to the old target, not into the capture.
  StderrCapture() : file_(std::tmpfile()), saved_(dup(2)) {
    std::fflush(stderr);
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() {
    Stop();
    std::fclose(file_);
  }
  // Can be called again: saved_ is -1 after the first call, and later calls return the text
  // already read. The destructor relies on this.
  std::string Stop() {
    if (saved_ < 0) return text_;
    // Flushed while fd 2 still leads to the file, so buffered text is captured before the old
    // target comes back.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    // Descriptor 2 shared this file's position, which writing has moved to the end, so reading has
    // to start over from the beginning.
    std::rewind(file_);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, n);
    return text_;
  }

 private:
  FILE* file_;
  int saved_;
  std::string text_;
};

TEST(Sdl2AudioBackendTest, AFailingAlsaDevicePrintsNothingOfItsOwnAndSaysWhyInTheError) {
  // An ALSA set-up whose default device is of a kind that does not exist: ALSA would print
  // "ALSA lib ..." lines as it fails.
  const std::string config = testing::TempDir() + "robogrip_alsa_none.conf";
  std::FILE* f = std::fopen(config.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("pcm.!default { type robogrip_none }\n", f);
  std::fclose(f);
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScopedEnv alsa("ALSA_CONFIG_PATH", config.c_str());
  std::string error;
  StderrCapture stderrText;
  auto backend = Sdl2AudioBackend::Open(error);
  // Capture ends before the checks, so standard error is back in place when they report.
  const std::string printed = stderrText.Stop();
  if (backend) GTEST_SKIP() << "ALSA opened a device after all";
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(error.empty());
}

TEST(Sdl2AudioBackendTest, PlaysAndStopsOnADevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // SDL's device that plays into nothing
  std::string error;
  auto backend = Sdl2AudioBackend::Open(error);
  if (!backend) GTEST_SKIP() << "SDL has no dummy audio device here: " << error;
  EXPECT_GT(backend->SampleRate(), 0);
  // 44100 zero bytes are one second of silence at 22050 Hz with 2 bytes a sample.
  auto clip = Clip(1, 1, 22050, 16, std::vector<std::uint8_t>(44100, 0));
  const auto a = backend->Play(clip, 1.0f, true, "Root/Music");
  const auto b = backend->Play(clip, 0.5f, false, "Root/Click");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  backend->Stop(a);
  backend->Stop(b);
  // With no clip there is nothing to play, and 0 is returned as the id that stands for no sound.
  EXPECT_EQ(backend->Play(nullptr, 1.0f, false, "Root/None"), 0u);
}

}  // namespace
}  // namespace rg::test
