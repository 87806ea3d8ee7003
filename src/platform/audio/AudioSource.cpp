/*
 * Starts and stops sounds on the current audio backend and tracks by countdown which still count
 * as playing. Begin creates each record, and Update runs Advance to count it down by frame time.
 * The backend is never asked whether a voice has ended.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"
#include "platform/scene/Time.h"

namespace rg {

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { Advance(Time::DeltaTime()); }

void AudioSource::OnPause(bool paused) {
  AudioBackend& backend = AudioBackend::Current();
  if (mainPlaying_) backend.SetPaused(main_.voice, paused);
  for (const auto& s : oneShots_) backend.SetPaused(s.voice, paused);
}

// Reads the clip's length, so `c` must not be null; both callers check first.
AudioSource::Sound AudioSource::Begin(const std::shared_ptr<AudioClip>& c, float vol, bool looping) {
  Sound s;
  s.voice = AudioBackend::Current().Play(c, vol, looping, Node().Path());
  s.remaining = c->Length();
  s.loop = looping;
  return s;
}

void AudioSource::Play() {
  if (!clip) return;
  if (mainPlaying_) AudioBackend::Current().Stop(main_.voice);
  main_ = Begin(clip, volume, loop);
  mainPlaying_ = true;
}

void AudioSource::Stop() {
  if (mainPlaying_) AudioBackend::Current().Stop(main_.voice);
  mainPlaying_ = false;
  for (const auto& s : oneShots_) AudioBackend::Current().Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  // The source's volume is multiplied in at the start, so changing it later does not affect this
  // sound.
  oneShots_.push_back(Begin(oneShot, volume * volumeScale, false));
}

bool AudioSource::IsPlaying() const { return mainPlaying_ || !oneShots_.empty(); }

void AudioSource::Advance(float dt) {
  // A looping main sound is not counted down, so only Stop ends it.
  if (mainPlaying_ && !main_.loop) {
    main_.remaining -= dt;
    if (main_.remaining <= 0) mainPlaying_ = false;
  }
  for (auto& s : oneShots_) s.remaining -= dt;
  std::erase_if(oneShots_, [](const Sound& s) { return s.remaining <= 0; });
}

}  // namespace rg
