#pragma once
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace rg {

/// Keeps its node's forward axis laid flat (vertical part dropped, not normalised): the
/// direction in which a push of the stick folds the wing below it shut.
class BoxForward : public Component {
 public:
  void Awake() override { Refresh(); }
  void Update() override { Refresh(); }

  Vec3 Forward() const { return forward_; }

 private:
  void Refresh();
  Vec3 forward_;
};

}  // namespace rg
