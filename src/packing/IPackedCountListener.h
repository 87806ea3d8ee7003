#pragma once

namespace rg {

/// Told how many of the level's items lie let go in the box, and how many must go in, each
/// time that count changes and when the filling begins (the task label of a packing level).
class IPackedCountListener {
 public:
  virtual ~IPackedCountListener() = default;
  virtual void OnPackObjectCompleted(int packed, int target) = 0;
  /// The soft balls in the box and how many the filling wants (one for every two items), in
  /// a level with a soft-ball bag; sent as that count changes and when the filling begins.
  virtual void OnSoftBallsPacked(int balls, int needed) = 0;
};

}  // namespace rg
