#include "ui/TextTask.h"

#include "common/Wait.h"
#include "platform/scene/SceneNode.h"

namespace rg {

TextTask::TextTask() {
  using Stage = ControllerScene::Stage;
  _dictionary = {
      {Stage::FillingBox, "Заполните коробку предметами"},
      {Stage::ClosingBox, "Закройте коробку"},
      {Stage::PaintingBox, "Покрасьте коробку"},
      {Stage::PlaceTomatoOnBoard, "Place the tomato on a cutting board"},
      {Stage::PlaceOnionOnBoard, "Place the onion on a cutting board"},
      {Stage::PlaceSalamiOnBoard, "Place the salami on a cutting board"},
      {Stage::SliceTomato, "Slice tomato"},
      {Stage::SliceOnion, "Slice the onion"},
      {Stage::SliceSalami, "Slice the salami"},
      {Stage::PutDownBunOnPlate, "Put the first bun on a plate"},
      {Stage::PutMiddleBunOnPlate, "Put on a medium bun"},
      {Stage::PutTopBunOnPlate, "Put the top bun"},
      {Stage::PutCutlet, "Put the cutlet"},
      {Stage::PutCheeseOnPlate, "Put cheese "},
      {Stage::PutSliceTomatoOnPlate, "Put a slice of tomato"},
      {Stage::PutSliceOnionOnPlate, "Put a slice of onion"},
      {Stage::PutSliceSalamiOnPlate, "Put a slice of salami"},
      {Stage::PourSeeds, "Sprinkle sesame seeds on the burger"},
      {Stage::GrateCheese, "Grate the cheese"},
      {Stage::FryCutlet, "Fry the cutlet"},
      {Stage::PutStackSalamiOnPlate, "Put the pile of salami on a plate"},
      {Stage::FryPizza, "Bake the pizza"},
  };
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
