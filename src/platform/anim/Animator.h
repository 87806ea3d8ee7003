#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"

namespace rg {

/// Plays an animator asset on the nodes below its own: starts in the default state, and
/// each frame takes the first transition whose trigger is set (consuming the trigger) or
/// whose state has played out, then poses the nodes from the current state's clip.
class Animator : public Component {
 public:
  void Update() override;

  /// Sets a named trigger; it stays set until a transition consumes it.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  /// Name of the state being played, empty before the first frame or without an asset.
  std::string CurrentStateName() const;
  /// Advances by `dt` seconds: the work of one frame.
  void Advance(float dt);

  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

 private:
  bool TakeTransition();
  void Enter(int state);

  int state_ = -1;
  float time_ = 0;
  std::set<std::string> triggers_;
};

}  // namespace rg
