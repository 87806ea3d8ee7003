#pragma once
#include "hand/GripperCase.h"

namespace rg {

/// The gripper's case for toasting: a toasted food that the burner's flame reaches takes
/// one toasting step.
class ToastingGripperCase : public GripperCase {
 public:
  void OnBurnerHit(GripPoint& gripPoint, SceneNode& node) override;
};

}  // namespace rg
