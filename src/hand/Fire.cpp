/*
 * Guards the burner with its state, so a caller may repeat Enable or Disable every frame without
 * restarting the sound.
 */
#include "hand/Fire.h"

#include "platform/scene/SceneNode.h"

namespace rg {

void Fire::Awake() { _audioSource = Node().GetComponent<AudioSource>(); }

void Fire::Enable() {
  if (_state != State::NotFire) return;
  _state = State::Fire;
  if (!_audioSource) return;
  _audioSource->clip = audioClip;
  _audioSource->Play();
}

void Fire::Disable() {
  if (_state != State::Fire) return;
  _state = State::NotFire;
  if (_audioSource) _audioSource->Stop();
}

}  // namespace rg
