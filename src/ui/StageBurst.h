#pragma once
#include <memory>

#include "platform/assets/Template.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rg {

class SceneNode;

/// Celebrates each stage done with a burst of particles where the player just put
/// something: over the gripper's current release point (the box, the board, the plate), or
/// at the reporting node in a level without a gripper. `burst` is a template whose particle
/// systems are played; one copy of it serves every stage.
class StageBurst : public Component {
 public:
  /// The burst starts this high over the release point, so it rises out of the box or dish.
  static constexpr float kHeight = 0.06f;

  /// Listens to stage reports.
  void Awake() override;

  /// The copy of `burst`, null until the first stage is done.
  SceneNode* Burst() const { return burst_.get(); }

  std::shared_ptr<Template> burst;

 private:
  void Play(SceneNode& reporter);

  Ref<SceneNode> burst_;
};

}  // namespace rg
