#pragma once
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"

namespace rg {

class Outline;

/// Shows which object to take next (a pulsing outline), which one the gripper is about to
/// take (a still outline in the gripper's colour), and hides the outline once grabbed.
class PointHint : public Component {
 public:
  enum class State : std::int32_t { None = 0, Activate = 1, Deactivate = 2 };

  /// Finds the outline on the node or above and takes its colour as the standard one.
  void Awake() override;
  /// The pulse: one width step per physics step while active and pulsing.
  void FixedUpdate() override;

  State GetState() const { return currentState_; }
  /// Shows the marker node and pulses the outline in the standard colour.
  void Activate();
  /// Hides the marker node and the outline.
  void Deactivate();
  /// A still outline of width 4 in `color`; the outline's colour is kept as the standard.
  void Selected(Rgba color);
  /// Back to the standard colour and the look of the current state.
  void Unselected();
  /// Hides the outline but keeps the node shown and the state.
  void OnGrabed();
  /// Has the outline put its passes back on the renderers (after level events swapped their
  /// materials, say).
  void UpdateOutline();

 private:
  friend void RegisterMovableTypes();
  Outline* GetOutline();

  Ref<Outline> outline_;
  Rgba outlineColorStandard = Rgba::White();
  bool isSizeble_ = true;
  State currentState_ = State::None;
  int coefficient_ = 1;
  float currentWidth = 0;
};

}  // namespace rg
