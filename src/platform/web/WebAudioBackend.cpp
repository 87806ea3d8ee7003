/*
 * Clips become OpenAL buffers and voices become sources, held in two lists: buffers keyed by a
 * weak reference to their clip, and voices that each own one source. Playing first clears out
 * finished sources, then finds or converts the clip's buffer, and only then starts a new source on
 * it. Ids come from a counter that starts at 1, so 0 is left to mean that nothing was started.
 */
#include "platform/web/WebAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/DeviceAudio.h"
#include "platform/core/Log.h"

namespace rg {

namespace {

// The rate clips are converted to; Web Audio resamples to the device's own.
constexpr int kSampleRate = 44100;

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "the browser offers no Web Audio";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    alcCloseDevice(device);
    error = "the browser's Web Audio refused a context";
    return nullptr;
  }
  // The al* calls act on the current context, so it is set before a buffer or source can be made.
  alcMakeContextCurrent(context);
  std::unique_ptr<WebAudioBackend> backend(new WebAudioBackend());
  backend->device_ = device;
  backend->context_ = context;
  return backend;
}

bool InstallDeviceAudio() {
  std::string error;
  auto backend = WebAudioBackend::Open(error);
  if (!backend) {
    Log::Warning("no audio (" + error + "): sounds are not played");
    return false;
  }
  AudioBackend::Install(std::move(backend));
  return true;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still holds.
// The context stays current until both lists are done, and the device closes last.
WebAudioBackend::~WebAudioBackend() {
  for (const Playing& p : voices_) {
    alSourceStop(p.source);
    alDeleteSources(1, &p.source);
  }
  for (const CachedBuffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned WebAudioBackend::Buffer(const std::shared_ptr<const AudioClip>& clip) {
  // An expired clip locks to null, which never equals the non-null clip that Play passes. So a new
  // clip that lands on a dead clip's address cannot pick up the old sound.
  for (const CachedBuffer& b : buffers_)
    if (b.clip.lock() == clip) return b.buffer;
  const StereoSamples samples = ConvertToStereo(*clip, kSampleRate);
  if (samples.size() < 2) return 0;
  std::vector<std::int16_t> pcm(samples.size());
  // Clamping comes before scaling: 1.5 becomes 1.0 and then 32767, where unclamped it would be
  // 49151 and not fit in 16 bits.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               kSampleRate);
  buffers_.push_back({clip, buffer});
  return buffer;
}

void WebAudioBackend::ReapFinished() {
  std::erase_if(voices_, [](const Playing& p) {
    ALint state = AL_STOPPED;
    alGetSourcei(p.source, AL_SOURCE_STATE, &state);
    // A paused source is not AL_STOPPED, so a held voice survives this and can resume.
    if (state != AL_STOPPED) return false;
    alDeleteSources(1, &p.source);
    return true;
  });
  // Buffers of clips that are gone, once no voice plays them any more.
  std::erase_if(buffers_, [this](const CachedBuffer& b) {
    if (!b.clip.expired()) return false;
    for (const Playing& p : voices_) {
      ALint playing = 0;
      alGetSourcei(p.source, AL_BUFFER, &playing);
      if (static_cast<unsigned>(playing) == b.buffer) return false;
    }
    alDeleteBuffers(1, &b.buffer);
    return true;
  });
}

AudioBackend::Voice WebAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                          const std::string& /*source*/) {
  if (!clip) return 0;
  ReapFinished();
  const unsigned buffer = Buffer(clip);
  if (buffer == 0) return 0;
  ALuint source = 0;
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // OpenAL rejects a negative gain, so a volume below zero plays as silence.
  alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  const Voice id = nextId_++;
  voices_.push_back({id, source});
  return id;
}

void WebAudioBackend::SetPaused(Voice voice, bool paused) {
  for (const Playing& p : voices_) {
    if (p.id != voice) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(p.source, AL_SOURCE_STATE, &state);
    // A voice that played out stays over; a held one resumes where it was.
    if (paused && state == AL_PLAYING) alSourcePause(p.source);
    // Playing a source that already plays would restart it from the beginning, so only a paused
    // one gets the call.
    if (!paused && state == AL_PAUSED) alSourcePlay(p.source);
  }
}

void WebAudioBackend::Stop(Voice voice) {
  // An id that was already reaped or never given out matches nothing and changes nothing. The
  // clip's buffer stays cached for the next Play.
  std::erase_if(voices_, [voice](const Playing& p) {
    if (p.id != voice) return false;
    alSourceStop(p.source);
    alDeleteSources(1, &p.source);
    return true;
  });
}

}  // namespace rg
