#pragma once
#include <memory>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class GripPoint;
class PointRelease;
class SceneNode;

/// Shows the player where a carried object goes: a copy of `marker` lies on every release
/// point of the scene and shows only while the gripper carries something that may be put
/// down there, with a gentle pulse. Each copy sits at the foot of its release point's
/// trigger box, sized to the box's width.
class ReleaseMarkers : public Component {
 public:
  /// The marker grows and shrinks by this fraction, once per `kPulsePeriod` seconds.
  static constexpr float kPulse = 0.08f;
  static constexpr float kPulsePeriod = 1.2f;
  /// The marker's width follows its release point's, within these bounds.
  static constexpr float kMinWidth = 0.12f;
  static constexpr float kMaxWidth = 0.4f;

  /// Finds the gripper and the release points, and lays a hidden marker on each.
  void Start() override;
  /// Shows the markers where the carried object may go, hides the others.
  void LateUpdate() override;

  /// The marker on `release`, null when it has none.
  SceneNode* MarkerOf(const PointRelease& release) const;

  std::shared_ptr<Template> marker;

 private:
  struct Placed {
    Ref<PointRelease> release;
    Ref<SceneNode> node;
  };
  void Place(const PointRelease& release, SceneNode& node) const;

  Ref<GripPoint> gripPoint_;
  std::vector<Placed> placed_;
  float time_ = 0;
};

}  // namespace rg
