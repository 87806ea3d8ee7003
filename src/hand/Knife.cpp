/*
 * Plays a random cutting sound per stroke through the audio source looked up in Awake; without
 * clips or a source, a stroke is silent.
 */
#include "hand/Knife.h"

#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void Knife::Awake() { audioSource_ = Node().GetComponent<AudioSource>(); }

std::shared_ptr<AudioClip> Knife::RandomClip() const {
  if (audioClips.empty()) return nullptr;
  return audioClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(audioClips.size())))];
}

void Knife::Down() {
  auto clip = RandomClip();
  if (clip && audioSource_) audioSource_->PlayOneShot(std::move(clip));
}

}  // namespace rg
