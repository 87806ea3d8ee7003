#include "ui/ViewComplete.h"

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace rg {

void ViewComplete::Awake() {
  Log::Info("Awake");
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void ViewComplete::OnChangeStateLevel(ControllerScene::Stage stage, bool) {
  if (stage == ControllerScene::Stage::Finish) Show();
}

void ViewComplete::Show() { Node().SetActive(true); }

void ViewComplete::OnEnable() {
  for (const auto& control : levelActiveObjects)
    if (control) control->SetActive(false);

  audioSource_ = Node().GetComponent<AudioSource>();
  if (audioSource_) audioSource_->PlayOneShot(audioClip);

  if (joystick) Tweens::MoveY(joystick, kJoystickOffScreenY, 1.0f);

  if (great) {
    great->SetLocalScale({0.5f, 0.5f, 0.5f});
    Tweens::NewSequence().Append(Tweens::Scale(great, 1.0f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
  }
}

void ViewComplete::OnDisable() {
  for (const auto& control : levelActiveObjects)
    if (control) control->SetActive(true);
}

}  // namespace rg
