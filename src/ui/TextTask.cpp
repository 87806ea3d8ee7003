#include "ui/TextTask.h"

#include "common/Wait.h"
#include "platform/scene/SceneNode.h"
#include "ui/UiTexts.h"

namespace rg {

TextTask::TextTask() {
  for (const StageInfo& info : kStages)
    if (const std::string* text = UiTexts::Find(info.taskKey)) _dictionary.emplace(info.stage, *text);
}

void TextTask::Start() {
  _task = Node().Parent();
  _text = Node().GetComponent<Text>();
  _animator = _task ? _task->GetComponent<Animator>() : nullptr;
}

const std::string* TextTask::TaskText(ControllerScene::Stage stage) const {
  auto it = _dictionary.find(stage);
  return it == _dictionary.end() ? nullptr : &it->second;
}

void TextTask::OnChangeStateLevel(ControllerScene::Stage stage) {
  if (const std::string* task = TaskText(stage)) Animation(*task);
}

void TextTask::OnPackObjectCompleted(int) {}

void TextTask::Animation(std::string task) {
  if (!_task || !_task->ActiveInHierarchy()) return;
  if (_animator) _animator->SetTrigger("NewTask");
  Ref<Text> label = _text;
  StartRoutine(Wait::ForSeconds(kTextDelay, [label, task] {
    if (label) label->SetText(task);
  }));
}

}  // namespace rg
