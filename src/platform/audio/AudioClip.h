#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Asset.h"

namespace rg {

/// A sound read from a WAV file: PCM samples of 8, 16 or 24 bits, or 32-bit floats.
class AudioClip : public Asset {
 public:
  /// What the mixer can play: more channels, or rates far from the device's, are refused
  /// as files rather than resampled into silence or gigabytes.
  static constexpr int kMaxChannels = 8;
  static constexpr int kMinSampleRate = 1000;
  static constexpr int kMaxSampleRate = 192000;

  /// Parses WAV bytes; on failure returns null and says why in `error`.
  static std::shared_ptr<AudioClip> FromWavBytes(const std::vector<std::uint8_t>& bytes, std::string& error);
  /// Reads a WAV file; on failure returns null and says why in `error`.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);
  /// A silent clip of a given length, for tests and placeholders.
  static std::shared_ptr<AudioClip> Silence(float seconds, int sampleRate = 22050);

  /// Duration in seconds.
  float Length() const;
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int BitsPerSample() const { return bitsPerSample_; }
  bool IsFloat() const { return isFloat_; }
  /// Interleaved sample bytes as stored in the file.
  const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  int channels_ = 1;
  int sampleRate_ = 22050;
  int bitsPerSample_ = 16;
  bool isFloat_ = false;
  std::vector<std::uint8_t> data_;
};

}  // namespace rg
