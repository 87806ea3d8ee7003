/*
 * Parses WAV data into a clip and measures its length. A file is read whole, then its chunks are
 * walked in file order, filling the format fields and the sample bytes. The samples stay in their
 * stored encoding. Any fault abandons the half-filled clip and returns null with a reason.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>

#include "platform/core/RegularFile.h"

namespace rg {

namespace {
// Assembles little-endian bytes one by one, so neither host byte order nor alignment matters.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<std::uint8_t>& bytes, std::string& error) {
  // The size test comes first because the comparisons read up to byte 12.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  bool haveFormat = false;
  bool haveData = false;
  std::size_t pos = 12;
  // Runs only while a full 8-byte chunk header is left; fewer trailing bytes are ignored.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::uint32_t size = U32(chunk + 4);
    std::size_t body = pos + 8;
    // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
    // guarantees body is within the file.
    if (size > bytes.size() - body) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
      return nullptr;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "format chunk too short";
        return nullptr;
      }
      const std::uint8_t* f = bytes.data() + body;
      std::uint16_t format = U16(f);
      clip->channels_ = U16(f + 2);
      // A rate too large for int turns negative and is refused by the range check below, whose
      // message reads the raw value again.
      clip->sampleRate_ = static_cast<int>(U32(f + 4));
      clip->bitsPerSample_ = U16(f + 14);
      // The 26-byte minimum covers the two tag bytes at offset 24. From here on the sub-format
      // decides between PCM and float.
      if (format == 0xFFFE && size >= 26) format = U16(f + 24);  // extensible: sub-format tag
      clip->isFloat_ = format == 3;
      bool pcmOk =
          format == 1 && (clip->bitsPerSample_ == 8 || clip->bitsPerSample_ == 16 || clip->bitsPerSample_ == 24);
      bool floatOk = format == 3 && clip->bitsPerSample_ == 32;
      if (!pcmOk && !floatOk) {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(clip->bitsPerSample_) + " bits (PCM 8/16/24 or float 32 expected)";
        return nullptr;
      }
      if (clip->channels_ < 1 || clip->channels_ > kMaxChannels) {
        error = "the sound has " + std::to_string(clip->channels_) + " channels; 1 to " + std::to_string(kMaxChannels) +
                " are supported";
        return nullptr;
      }
      if (clip->sampleRate_ < kMinSampleRate || clip->sampleRate_ > kMaxSampleRate) {
        error = "the sample rate of " + std::to_string(U32(f + 4)) + " Hz is outside " +
                std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz";
        return nullptr;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A later data chunk replaces an earlier one. The format need not come first, since both are
      // only required after the loop.
      clip->data_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                         bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      haveData = true;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next header is at 20 + 5 + 1 = 26. If the
    // padding is absent at the end of the file, pos passes the end and the loop stops.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error) {
  std::string text;
  switch (ReadRegularFile(file, text, error)) {
    case FileRead::Missing:
      // The caller gets this fixed text for a missing file, while a failed read keeps the reader's
      // own reason behind a prefix.
      error = "the file does not exist";
      return nullptr;
    case FileRead::Failed:
      error = "cannot read the file: " + error;
      return nullptr;
    case FileRead::Ok:
      break;
  }
  return FromWavBytes(std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

std::shared_ptr<AudioClip> AudioClip::Silence(float seconds, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate_ = sampleRate;
  // Relies on the default format of one 16-bit channel, hence 2 bytes per frame, where zero is
  // silence. Half a second at 22050 Hz gives 11025 frames, or 22050 bytes.
  clip->data_.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)) * 2, 0);
  return clip;
}

float AudioClip::Length() const {
  std::size_t frameBytes = static_cast<std::size_t>(channels_) * static_cast<std::size_t>(bitsPerSample_ / 8);
  if (frameBytes == 0 || sampleRate_ <= 0) return 0;
  // The integer division drops an incomplete last frame. In 16-bit stereo a frame is 4 bytes, so
  // 176400 bytes are 44100 frames, one second at 44100 Hz.
  return static_cast<float>(data_.size() / frameBytes) / static_cast<float>(sampleRate_);
}

}  // namespace rg
