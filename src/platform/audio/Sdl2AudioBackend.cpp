#include "platform/audio/Sdl2AudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/DeviceAudio.h"
#include "platform/core/Log.h"

namespace rg {

namespace {

void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to standard error for each step of a device it fails to open,
// and SDL then reports the failure itself; the one warning of `Install` says it all, so
// ALSA's printer is replaced by one that keeps quiet. SDL loads the same library later.
void QuietAlsa() {
  static const bool quiet = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;  // no ALSA, nothing to quieten
    using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetPrinter = int (*)(Printer);
    auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&DropAlsaLine) == 0;
  }();
  (void)quiet;
}

}  // namespace

std::unique_ptr<Sdl2AudioBackend> Sdl2AudioBackend::Open(std::string& error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Sdl2AudioBackend> backend(new Sdl2AudioBackend());
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Sdl2AudioBackend::Callback;
  want.userdata = backend.get();
  // SDL converts format and channel count for us; the mixer follows the device's own rate.
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (backend->device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  backend->sampleRate_ = have.freq;
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

bool Sdl2AudioBackend::Install() {
  std::string error;
  auto backend = Open(error);
  if (!backend) {
    static bool warned = false;
    if (!warned) {
      Log::Warning("no audio device (" + error + "): sounds are not played");
      warned = true;
    }
    return false;
  }
  AudioBackend::Install(std::move(backend));
  return true;
}

bool InstallDeviceAudio() { return Sdl2AudioBackend::Install(); }

Sdl2AudioBackend::~Sdl2AudioBackend() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sdl2AudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* backend = static_cast<Sdl2AudioBackend*>(self);
  backend->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::shared_ptr<const StereoSamples> Sdl2AudioBackend::Converted(const std::shared_ptr<const AudioClip>& clip) {
  std::erase_if(cache_, [](const CacheEntry& e) { return e.clip.expired(); });
  for (const CacheEntry& e : cache_)
    if (e.clip.lock() == clip) return e.samples;
  auto samples = std::make_shared<const StereoSamples>(ConvertToStereo(*clip, sampleRate_));
  cache_.push_back({clip, samples});
  return samples;
}

AudioBackend::Voice Sdl2AudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                           const std::string& /*source*/) {
  if (!clip) return 0;
  auto samples = Converted(clip);
  SDL_LockAudioDevice(device_);
  const Voice voice = mixer_.Add(std::move(samples), volume, loop);
  SDL_UnlockAudioDevice(device_);
  return voice;
}

void Sdl2AudioBackend::Stop(Voice voice) {
  SDL_LockAudioDevice(device_);
  mixer_.Remove(voice);
  SDL_UnlockAudioDevice(device_);
}

void Sdl2AudioBackend::SetPaused(Voice voice, bool paused) {
  SDL_LockAudioDevice(device_);
  mixer_.SetPaused(voice, paused);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace rg
