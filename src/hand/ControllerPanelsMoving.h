#pragma once
#include <vector>

#include "hand/IDishArea.h"
#include "hand/PanelMoving.h"
#include "level_flow/IChangeStateLevelListener.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// Owns the movement panels of a level: switches them for the box stages, moves them for
/// painting and taping, and lifts the table panel (with the resting target) over the dish.
class ControllerPanelsMoving : public Component, public IChangeStateLevelListener {
 public:
  using Stage = ControllerScene::Stage;
  /// Fixed roles in `panelsMoving`.
  static constexpr int kFillingPanel = 2;
  static constexpr int kClosingPanel = 3;
  static constexpr int kPaintingPanel = 4;

  /// Registers as a stage listener, collects the panels below and finds the dish.
  void Awake() override;
  /// Switches the box panels for `FillingBox` and `ClosingBox`; other stages change nothing.
  void OnChangeStateLevel(Stage stage, bool isStrictRecipe) override;

  /// Closing panel on and 0.4 below its start, painting panel on.
  void ActivateForPaintingBox();
  /// Closing panel back to its start, painting panel off.
  void DeactivatePaintingBox();
  /// Closing panel on and sent to its taping place.
  void ActivateForScotch();

  /// Sends the table panel to `pointTargetMovingTable` over 0.5 s; returns where the table
  /// point will be once it has arrived.
  Vec3 MovePanelTableToTarget();
  /// Lifts the table panel to 0.2 above the dish's pile over 0.5 s and has the dish bring it
  /// back once the target leaves its area; returns where the table point will be.
  Vec3 MovePanelTableToTopDish();
  /// Sends the table panel back to its start over 0.5 s.
  void MovePanelTableToStart();

  Stage GetStage() const { return stage_; }

  std::vector<Ref<PanelMoving>> panelsMoving;
  Ref<PanelMoving> panelMovingTable;
  Ref<SceneNode> pointTargetMovingTable;

 private:
  void SetStage(Stage stage);
  PanelMoving* PanelAt(int index) const;
  SceneNode* targetOnTable() const;
  Vec3 different() const;

  Stage stage_ = Stage::None;
  Ref<IDishArea> dish_;
};

}  // namespace rg
