#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

/// A place beside the food from which the arm cuts: keeps its own x and z and follows the
/// height of its parent.
class PointStartCutting : public Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  Ref<SceneNode> parent_;
};

/// The height at which the knife aims: follows its parent's x and z and keeps its own height.
class PointTopPositionCutting : public Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  Ref<SceneNode> parent_;
};

}  // namespace rg
