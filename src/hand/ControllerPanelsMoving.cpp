/*
 * Switches and moves a level's panels as stages change and as callers ask. Awake has to run first,
 * since it fills the list whose positions give the panels their roles. An absent panel, table or
 * dish is passed over without an error. The table moves return the point's final place at once,
 * while the tween is still to run.
 */
#include "hand/ControllerPanelsMoving.h"

#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace rg {

void ControllerPanelsMoving::Awake() {
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
  panelsMoving.clear();
  // Panels are listed in child order and the fixed indices 2, 3 and 4 pick from that list, so
  // reordering the children changes which panel plays which role.
  for (const auto& child : Node().Children())
    for (PanelMoving* panel : child->GetComponentsInChildren<PanelMoving>(true)) panelsMoving.emplace_back(panel);
  if (Scene* scene = GetScene())
    if (IDishArea* dish = scene->FindFirstObjectOfType<IDishArea>())
      if (auto* owner = dynamic_cast<Component*>(dish)) dish_ = Ref<IDishArea>(dish, *owner);
}

PanelMoving* ControllerPanelsMoving::PanelAt(int index) const {
  // With three panels, index 2 is found while 3 and 4 give null, so callers test the result before
  // using it.
  if (index < 0 || index >= static_cast<int>(panelsMoving.size())) return nullptr;
  return panelsMoving[static_cast<std::size_t>(index)].get();
}

void ControllerPanelsMoving::OnChangeStateLevel(Stage stage, bool) { SetStage(stage); }

void ControllerPanelsMoving::SetStage(Stage stage) {
  stage_ = stage;
  PanelMoving* filling = PanelAt(kFillingPanel);
  PanelMoving* closing = PanelAt(kClosingPanel);
  PanelMoving* painting = PanelAt(kPaintingPanel);
  if (stage == Stage::FillingBox) {
    if (filling) filling->Activate();
    if (closing) closing->Deactivate();
    if (painting) painting->Deactivate();
  } else if (stage == Stage::ClosingBox) {
    if (filling) filling->Deactivate();
    if (closing) closing->Activate();
    if (painting) painting->Deactivate();
  }
}

void ControllerPanelsMoving::ActivateForPaintingBox() {
  if (PanelMoving* closing = PanelAt(kClosingPanel)) {
    closing->Activate();
    closing->MoveTo(Vec3(0, -0.4f, 0));
  }
  if (PanelMoving* painting = PanelAt(kPaintingPanel)) painting->Activate();
}

void ControllerPanelsMoving::DeactivatePaintingBox() {
  // The closing panel is sent back but not switched off here; SetStage does that when FillingBox
  // comes.
  if (PanelMoving* closing = PanelAt(kClosingPanel)) closing->MoveToStart();
  if (PanelMoving* painting = PanelAt(kPaintingPanel)) painting->Deactivate();
}

void ControllerPanelsMoving::ActivateForScotch() {
  if (PanelMoving* closing = PanelAt(kClosingPanel)) {
    closing->Activate();
    closing->MoveToScotch();
  }
}

SceneNode* ControllerPanelsMoving::targetOnTable() const {
  if (!panelMovingTable || panelMovingTable->Node().ChildCount() == 0) return nullptr;
  return panelMovingTable->Node().Child(0);
}

Vec3 ControllerPanelsMoving::different() const {
  SceneNode* point = targetOnTable();
  if (!point) return Vec3::Zero();
  return point->Position() - panelMovingTable->Node().Position();
}

Vec3 ControllerPanelsMoving::MovePanelTableToTarget() {
  if (!panelMovingTable || !pointTargetMovingTable) return Vec3::Zero();
  const Vec3 destination = pointTargetMovingTable->Position();
  // The offset is read before the tween starts and holds on arrival because the point is the
  // panel's child: a point 0.1 above the panel and a destination at height 1 give 1.1.
  const Vec3 result = destination + different();
  Tweens::NewSequence().Append(Tweens::Move(&panelMovingTable->Node(), destination, 0.5f));
  return result;
}

Vec3 ControllerPanelsMoving::MovePanelTableToTopDish() {
  if (!panelMovingTable) return Vec3::Zero();
  const Vec3 panel = panelMovingTable->Node().Position();
  // Without a dish (a level-data fault) the panel keeps its height.
  const Vec3 topOfDish(panel.x, dish_ ? dish_->TopYPosition() + 0.2f : panel.y, panel.z);
  // Only the height changes: a pile top at 1.3 puts the panel at 1.5, and a point 0.1 above it at
  // 1.6.
  const Vec3 result = topOfDish + different();
  Tweens::Move(&panelMovingTable->Node(), topOfDish, 0.5f);
  // The callback holds a Ref and tests it, because the dish may call it after this controller is
  // gone.
  if (dish_)
    dish_->SetListenerHandGoesOutBounds([self = Ref<ControllerPanelsMoving>(this)] {
      if (self) self->MovePanelTableToStart();
    });
  return result;
}

void ControllerPanelsMoving::MovePanelTableToStart() {
  if (!panelMovingTable) return;
  panelMovingTable->MoveToStart();
}

}  // namespace rg
