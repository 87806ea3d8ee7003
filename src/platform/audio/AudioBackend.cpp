/*
 * Holds the one backend in use for the process and implements the recording backend. The slot
 * always has an object after Install, because null is replaced by a new recorder.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioClip.h"

namespace rg {

namespace {
// The local static is built on first use, so no explicit setup has to come before it.
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Slot(); }

std::unique_ptr<AudioBackend> AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  std::unique_ptr<AudioBackend> previous = std::move(Slot());
  Slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  return previous;
}

AudioBackend::Voice NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                                           const std::string& source) {
  played_.push_back({clip ? clip->AssetPath() : std::string(), source, volume, loop, false, false});
  // The new size serves as the voice, so the first is 1 and its entry sits at index 0. Voice 0
  // therefore matches no entry.
  return played_.size();
}

void NullAudioBackend::Stop(Voice voice) {
  if (voice >= 1 && voice <= played_.size()) played_[voice - 1].stopped = true;
}

void NullAudioBackend::SetPaused(Voice voice, bool paused) {
  if (voice >= 1 && voice <= played_.size()) played_[voice - 1].paused = paused;
}

}  // namespace rg
