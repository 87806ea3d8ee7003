#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/solvers/BezierPath.h"

namespace rg {

/// Runs its node along a box wing's path (start = wing shut, end = wing open): by itself
/// toward either end, or at the fraction the player drives while holding the wing. The
/// wing's hinge aims at this node.
class WingPathFollower : public Component {
 public:
  enum class State : std::int32_t { None = 0, GoToStart = 1, GoToEnd = 2, GoToTarget = 3, Closed = 4 };

  /// Follows changes of the path.
  void Start() override;
  void Update() override;

  /// Picks up the distance along a changed path closest to where the node stands.
  void OnPathChanged();
  /// Glides to the open end at `newSpeed`, then hands the wing to the player.
  void GoToEnd(float newSpeed);
  /// Glides to the shut end at the current speed.
  void GoToStart();
  /// The player's push: a positive `deltaDistance` lowers the fraction, toward the shut end.
  /// `triggerClosed` is called while the fraction is 0.2 or less.
  void AddDistance(float deltaDistance, std::function<void()> triggerClosed);

  /// The fraction of the path, 0 to 1 while the player drives.
  float PersentTraveledDistance() const { return persentTraveledDistance; }
  /// Whether the wing is shut or past the point where it lets itself go and glides shut.
  bool IsShut() const;

  Ref<BezierPath> bezierPath;
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
  float speed = 5.0f;
  float distanceTravelled = 0.0f;
  float maxDistance = 0.0f;
  State state_ = State::None;

 private:
  friend void RegisterPackingTypes();
  float persentTraveledDistance = 0.0f;
  std::function<void()> triggerClosed_;
};

}  // namespace rg
