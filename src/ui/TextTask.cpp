#include "ui/TextTask.h"

#include "common/Wait.h"
#include "platform/scene/SceneNode.h"
#include "ui/UiTexts.h"

namespace rg {

TextTask::TextTask() {
  for (const StageInfo& info : kStages)
    if (const std::string* text = UiTexts::Find(info.taskKey)) dictionary_.emplace(info.stage, *text);
}

void TextTask::Start() {
  task_ = Node().Parent();
  text_ = Node().GetComponent<Text>();
  animator_ = task_ ? task_->GetComponent<Animator>() : nullptr;
}

const std::string* TextTask::TaskText(ControllerScene::Stage stage) const {
  auto it = dictionary_.find(stage);
  return it == dictionary_.end() ? nullptr : &it->second;
}

void TextTask::OnChangeStateLevel(ControllerScene::Stage stage) {
  if (const std::string* task = TaskText(stage)) Animation(*task);
}

void TextTask::OnPackObjectCompleted(int) {}

void TextTask::Animation(std::string task) {
  if (!task_ || !task_->ActiveInHierarchy()) return;
  if (animator_) animator_->SetTrigger("NewTask");
  Ref<Text> label = text_;
  StartRoutine(Wait::ForSeconds(kTextDelay, [label, task] {
    if (label) label->SetText(task);
  }));
}

}  // namespace rg
