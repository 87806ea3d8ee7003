#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class SceneNode;
class ScotchObject;

/// The tape laid on the box's seam. It sits at the seam's start with its forward axis along
/// the seam; while the roll draws, its `strip` (a mesh one unit long along z) shows and
/// stretches along the forward axis as far as the roll's target has come, up to `length`.
class TapeStrip : public Component {
 public:
  /// Follows the draw: the share of the way from the roll's seam start to its end.
  void LateUpdate() override;
  /// The share of the seam taped so far, 0..1, up to where the roll is now; it never shrinks.
  float Progress() const;

  Ref<ScotchObject> roll;
  Ref<SceneNode> strip;
  float length = 0.25f;

 private:
  void Show();
  /// How far along the seam the roll's target stands while it draws; 0 otherwise.
  float Along() const;

  float progress_ = 0;
};

}  // namespace rg
