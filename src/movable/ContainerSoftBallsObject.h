#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

class ContainerSoftBalls;

/// The rig the soft-ball bag hangs from: lowered into view for filling and raised out of
/// view for closing, each move carried out only once the bag hangs at rest.
class ContainerSoftBallsObject : public Component {
 public:
  /// Records the start position, finds the bag and follows whether it is at rest.
  void Awake() override;
  /// A rig that starts raised goes up out of view before the first frame.
  void Start() override;
  void Update() override;

  /// Down to the start position, at the next moment the bag is at rest.
  void Enable();
  /// Up out of view, at the next moment the bag is at rest.
  void Disable();

  bool IsRestPoint() const { return isRestPoint; }
  /// Where the rig stands when raised.
  Vec3 RaisedPosition() const;

 private:
  friend void RegisterMovableTypes();
  Vec3 startPosition_;
  Ref<ContainerSoftBalls> containerSoftBalls_;
  bool isEnable_ = true;
  bool isRestPoint = true;
  bool oneUse = true;
  bool startRaised = false;
};

}  // namespace rg
