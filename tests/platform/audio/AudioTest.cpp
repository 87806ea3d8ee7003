/*
 * Checks how WAV bytes are read into clips and how AudioSource starts, replaces and ends sounds.
 * The clip test builds files in memory with Wav and compares either the length or the reason for
 * refusal. The source test runs against a NullAudioBackend, which records what was played, and
 * moves time forward with the scene fixture's Step.
 */
#include <gtest/gtest.h>

#include "fixtures/SceneFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"

namespace rg::test {
namespace {

/// WAV bytes: a format chunk and a data chunk of `dataBytes` zero bytes.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, std::uint32_t dataBytes) {
  std::vector<std::uint8_t> out;
  auto put = [&](const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
  };
  // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own order
  // is.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put("RIFF");
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
  // the data chunk's header, which makes 36, plus the data.
  u32(36 + dataBytes);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(static_cast<std::uint16_t>(format));
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, which also gives the expected lengths below: 16-bit mono at 8000 Hz is 16000
  // bytes a second, and float stereo at 1000 Hz is 8000, so 2000 bytes last 0.25 s.
  u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(static_cast<std::uint16_t>(bits));
  put("data");
  u32(dataBytes);
  out.resize(out.size() + dataBytes, 0);
  return out;
}

TEST(AudioClipTest, WavFilesAreReadOrRefusedWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    float length;         // when read
    const char* failure;  // part of the reason when refused
  };
  std::vector<std::uint8_t> truncated = Wav(1, 1, 8000, 16, 800);
  // The header still announces 800 data bytes, but only 790 follow.
  truncated.resize(truncated.size() - 10);
  const std::vector<Case> cases = {
      {"16-bit mono", Wav(1, 1, 8000, 16, 16000), 1.0f, nullptr},
      {"8-bit stereo", Wav(1, 2, 8000, 8, 8000), 0.5f, nullptr},
      {"float stereo", Wav(3, 2, 1000, 32, 2000), 0.25f, nullptr},
      {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, "no RIFF/WAVE"},
      {"compressed", Wav(2, 1, 8000, 4, 100), 0, "unsupported sample format 2"},
      {"truncated", truncated, 0, "runs past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = AudioClip::FromWavBytes(c.bytes, error);
    // A null failure marks a case that must be read.
    if (c.failure) {
      EXPECT_EQ(clip, nullptr);
      EXPECT_NE(error.find(c.failure), std::string::npos) << error;
    } else {
      ASSERT_NE(clip, nullptr) << error;
      EXPECT_FLOAT_EQ(clip->Length(), c.length);
    }
  }
}

// The current backend is shared by the whole process, so the fixture keeps the one it replaced and
// puts it back at the end.
class AudioSourceTest : public SceneFixture {
 protected:
  AudioSourceTest() : previous_(AudioBackend::Install(std::make_unique<NullAudioBackend>())) {}
  ~AudioSourceTest() override { AudioBackend::Install(std::move(previous_)); }
  // The cast holds only while the backend installed by the constructor is the current one.
  NullAudioBackend& Backend() { return static_cast<NullAudioBackend&>(AudioBackend::Current()); }
  std::shared_ptr<AudioClip> Clip(const char* path, float seconds) {
    auto clip = AudioClip::Silence(seconds, 1000);
    clip->SetAssetPath(path);
    return clip;
  }

 private:
  std::unique_ptr<AudioBackend> previous_;
};

TEST_F(AudioSourceTest, PlayReplacesTheMainSoundOneShotsOverlapAndSoundsEndWithTheirClip) {
  AudioSource& source = Node("Burner").AddComponent<AudioSource>();
  source.clip = Clip("clips/fire.wav", 0.5f);
  source.Play();
  source.PlayOneShot(Clip("clips/cut.wav", 0.25f));
  source.Play();  // restarts the main sound, the one-shot goes on
  // The record keeps stopped sounds too, in the order they were started: first main sound,
  // one-shot, restarted main sound.
  ASSERT_EQ(Backend().Played().size(), 3u);
  EXPECT_TRUE(Backend().Played()[0].stopped);
  EXPECT_FALSE(Backend().Played()[1].stopped);
  EXPECT_EQ(Backend().Played()[1].clip, "clips/cut.wav");
  EXPECT_EQ(Backend().Played()[2].source, "Burner");

  EXPECT_TRUE(source.IsPlaying());
  // Three steps reach 0.375 s of the 0.5 s clip and the fourth reaches its end. The step of 0.125
  // is exact in binary, so no rounding blurs that limit.
  Step(3, 0.125f);
  EXPECT_TRUE(source.IsPlaying());
  Step(1, 0.125f);
  EXPECT_FALSE(source.IsPlaying());

  source.loop = true;
  source.Play();
  // 1.25 s is two and a half times the clip's length, so only looping can keep it playing.
  Step(10, 0.125f);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Backend().Played().back().loop);
  EXPECT_TRUE(Backend().Played().back().stopped);
}

}  // namespace
}  // namespace rg::test
