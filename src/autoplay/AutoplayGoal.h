#pragma once
#include <cstdint>
#include <memory>

#include "autoplay/Goal.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace rg {

/// One entry of a scene's goal list for the bot, in level data. A scene whose active nodes
/// carry these is played by its list, in hierarchy order, instead of by the stage plans;
/// the list done is the scene done. E.g. `{"type": "AutoplayGoal", "goal": "Grab", "object":
/// "@cube1"}`, then `{"type": "AutoplayGoal", "goal": "CarryTo", "object": "@cube1",
/// "place": "@releasePoint"}`.
class AutoplayGoal : public Component {
 public:
  enum class Kind : std::int32_t {
    Reach,
    Grab,
    CarryTo,
    HoldStill,
    TapEvery,
    TouchEvery,
    ShakeStick,
    DragSwipe,
    PressButton,
  };

  /// The goal this entry stands for.
  std::unique_ptr<Goal> MakeGoal() const;

  Kind goal = Kind::Reach;
  Ref<SceneNode> object;  // Reach, Grab, CarryTo: the node; PressButton: the button
  Ref<SceneNode> place;   // CarryTo: where to; HoldStill: the area (optional)
  float seconds = 1.0f;   // HoldStill: how long; TapEvery, TouchEvery: between taps; DragSwipe: each drag
  int count = 1;          // TapEvery, TouchEvery, ShakeStick, DragSwipe
  Vec2 from{0.3f, 0.5f};  // DragSwipe, fractions of the screen
  Vec2 to{0.7f, 0.5f};
};

/// Registers the goal-list entry for level files.
void RegisterAutoplayTypes();

}  // namespace rg
