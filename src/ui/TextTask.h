#pragma once
#include <map>
#include <string>

#include "level_flow/ControllerScene.h"
#include "packing/IPackedCountListener.h"
#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/widgets/Text.h"

namespace rg {

/// The task label: knows the task text of every stage (from UiTexts, in the language of the
/// moment it is made) and shows a new stage's text by
/// playing the task panel's "NewTask" animation and putting the text in half a second later.
class TextTask : public Component, public IPackedCountListener {
 public:
  static constexpr float kTextDelay = 0.5f;

  TextTask();
  /// Takes the label on its node, the panel above it and the panel's animator.
  void Start() override;

  /// Shows the task of `stage`; a stage without a task text changes nothing.
  void OnChangeStateLevel(ControllerScene::Stage stage);
  /// Told the box container's count; nothing on screen depends on it.
  void OnPackObjectCompleted(int count) override;
  /// The task text of `stage`, or null when it has none.
  const std::string* TaskText(ControllerScene::Stage stage) const;

 private:
  /// Fires "NewTask" on the panel's animator and sets the label's text 0.5 s later, if the
  /// panel is active.
  void Animation(std::string task);

  Ref<Text> text_;
  Ref<SceneNode> task_;
  Ref<Animator> animator_;
  std::map<ControllerScene::Stage, std::string> dictionary_;
};

}  // namespace rg
