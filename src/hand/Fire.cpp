/*
 * Keeps the burner's state and sound in step; the state changes even without an audio source.
 */
#include "hand/Fire.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void Fire::Awake() { audioSource_ = Node().GetComponent<AudioSource>(); }

void Fire::Enable() {
  // GripPoint calls this on every frame of burning; without the check the clip would keep
  // restarting.
  if (state_ != State::NotFire) return;
  state_ = State::Fire;
  if (!audioSource_) return;
  audioSource_->clip = audioClip;
  audioSource_->Play();
}

void Fire::Disable() {
  if (state_ != State::Fire) return;
  state_ = State::NotFire;
  if (audioSource_) audioSource_->Stop();
}

}  // namespace rg
