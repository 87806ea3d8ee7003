#include "ui/FeedbackSounds.h"

#include "common/Wait.h"
#include "hand/GripPoint.h"
#include "level_flow/ChangerStateLevel.h"
#include "level_flow/ControllerScene.h"
#include "level_flow/StageChannel.h"
#include "platform/audio/AudioBackend.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Button.h"

namespace rg {

void FeedbackSounds::Awake() {
  audioSource_ = Node().GetComponent<AudioSource>();
  StageChannel& stages = StageChannel::Current();
  stages.onStageComplete.Add(*this, [this](SceneNode& by) {
    // A report from a node without a changer moves no stage on.
    if (by.GetComponent<ChangerStateLevel>()) PlayOnce(stageDoneClip);
  });
  stages.onStageEntered.Add(*this, [this](ControllerScene::Stage stage) {
    if (stage != ControllerScene::Stage::Finish) return;
    StartRoutine(Wait::ForSeconds(kCoinsDelay, [self = Ref<FeedbackSounds>(this)] {
      if (self) self->PlayOnce(self->coinsClip);
    }));
  });
  if (Scene* scene = GetScene()) Button::AnyClickIn(*scene).Add(*this, [this](Button&) { PlayClick(); });
}

void FeedbackSounds::Start() {
  Scene* scene = GetScene();
  GripPoint* gripPoint = scene ? scene->FindFirstObjectOfType<GripPoint>(true) : nullptr;
  if (!gripPoint) return;
  gripPoint->onGrab.Add(*this, [this] { PlayOnce(grabClip); });
  gripPoint->onRelease.Add(*this, [this] { PlayOnce(releaseClip); });
}

void FeedbackSounds::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
  if (clip && audioSource_) audioSource_->PlayOneShot(clip);
}

void FeedbackSounds::PlayClick() {
  if (!clickClip) return;
  // Straight to the device, not through the node's source: a button that loads a level
  // replaces this scene at the end of the frame, and its click must still be heard.
  const float volume = audioSource_ ? audioSource_->volume : 1.0f;
  AudioBackend::Current().Play(clickClip, volume, false, Node().Path());
}

}  // namespace rg
