/*
 * Turns stored clip samples into stereo floats and sums playing voices into an output buffer.
 * Conversion decodes and resamples a whole clip up front, so mixing only scales and adds. Each
 * voice shares its samples and keeps its own frame position, which Mix advances from one call to
 * the next.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"

namespace rg {

namespace {

// One sample of the clip's stored bytes as a float in -1..1.
float Sample(const std::uint8_t* p, int bits, bool isFloat) {
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned around 128: 0 gives -1 and 255 gives about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: {
      // The signed cast restores the sign: bytes 00 80 form 0x8000, which is -32768 and becomes
      // -1.
      auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
      return static_cast<float>(v) / 32768.0f;
    }
    case 24: {
      std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
      // Extends the sign from bit 23: 0xFFFFFF minus 0x1000000 is -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    case 32:
      if (isFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        // NaN and infinity become silence; a NaN would pass through clamp and spoil the whole sum.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
      }
      return 0.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

StereoSamples ConvertToStereo(const AudioClip& clip, int sampleRate) {
  const int channels = clip.Channels();
  const int bytesPerSample = clip.BitsPerSample() / 8;
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bytesPerSample);
  if (frameBytes == 0 || clip.SampleRate() <= 0 || sampleRate <= 0) return {};
  const auto& data = clip.Data();
  const std::size_t inFrames = data.size() / frameBytes;
  if (inFrames == 0) return {};

  auto at = [&](std::size_t frame, int channel) {
    return Sample(data.data() + frame * frameBytes + static_cast<std::size_t>(channel * bytesPerSample),
                  clip.BitsPerSample(), clip.IsFloat());
  };
  const int right = channels > 1 ? 1 : 0;
  // Input frames per output frame: a 22050 Hz clip played at 44100 Hz has a step of 0.5, so 100
  // frames become 200.
  const double step = static_cast<double>(clip.SampleRate()) / sampleRate;
  // The small subtraction keeps a rounding error just above a whole number from adding a frame.
  const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / step - 1e-9));
  StereoSamples out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * step;
    const auto a = std::min(static_cast<std::size_t>(pos), inFrames - 1);
    // At the end there is no next frame, so b equals a and the last sample is held.
    const std::size_t b = std::min(a + 1, inFrames - 1);
    const auto t = static_cast<float>(pos - static_cast<double>(a));
    out[2 * i] = at(a, 0) + (at(b, 0) - at(a, 0)) * t;
    out[2 * i + 1] = at(a, right) + (at(b, right) - at(a, right)) * t;
  }
  return out;
}

AudioMixer::Voice AudioMixer::Add(std::shared_ptr<const StereoSamples> samples, float volume, bool loop) {
  const Voice id = nextId_++;
  // Empty samples add no voice, yet an id is still used up and returned; later calls with it find
  // nothing.
  if (samples && samples->size() >= 2) voices_.push_back({id, std::move(samples), 0, volume, loop, false});
  return id;
}

void AudioMixer::Remove(Voice voice) {
  std::erase_if(voices_, [voice](const Playing& p) { return p.id == voice; });
}

void AudioMixer::SetPaused(Voice voice, bool paused) {
  for (Playing& p : voices_)
    if (p.id == voice) p.paused = paused;
}

void AudioMixer::Mix(float* out, int frames) {
  const auto total = static_cast<std::size_t>(std::max(frames, 0));
  // Voices are added onto the buffer, so it must start at zero; with no voices this is the silence
  // that is played.
  std::fill(out, out + total * 2, 0.0f);
  for (Playing& v : voices_) {
    if (v.paused) continue;
    const StereoSamples& s = *v.samples;
    const std::size_t length = s.size() / 2;
    std::size_t written = 0;
    // Repeats so that a short loop fills the buffer: 100 looping frames into 1024 play ten times
    // and stop at frame 24 of the next round.
    while (written < total && v.frame < length) {
      const std::size_t n = std::min(total - written, length - v.frame);
      for (std::size_t i = 0; i < n; ++i) {
        out[2 * (written + i)] += s[2 * (v.frame + i)] * v.volume;
        out[2 * (written + i) + 1] += s[2 * (v.frame + i) + 1] * v.volume;
      }
      written += n;
      v.frame += n;
      if (v.frame >= length && v.loop) v.frame = 0;
    }
  }
  // Done after the loop because erasing inside it would invalidate the iteration.
  std::erase_if(voices_, [](const Playing& p) { return !p.loop && p.frame >= p.samples->size() / 2; });
  // Only the finished sum is clamped, so two voices at 0.8 reach 1.6 and come out as 1.
  for (std::size_t i = 0; i < total * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace rg
