#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class JarSeasonings;

/// The seasoning jar's resting place: a trigger volume with the jar below it. Carrying the
/// jar into it makes the gripper ready to let go, and a jar let go glides back to its start.
class JarPlace : public Component {
 public:
  /// Takes the jar among the children, inactive ones included.
  void Awake() override;
  /// Over 0.5 s the jar moves and turns back to its start pose, under its start parent.
  void Release();
  /// The same for any jar (one that has no place of its own).
  static void Return(JarSeasonings& jar);

  JarSeasonings* Jar() const { return jarSeasonings_.get(); }

 private:
  Ref<JarSeasonings> jarSeasonings_;
};

}  // namespace rg
