#pragma once

namespace rg {

/// Told how many of the level's items lie let go in the box, and how many must go in, each
/// time that count changes and when the filling begins (the task label of a packing level).
class IPackedCountListener {
 public:
  virtual ~IPackedCountListener() = default;
  virtual void OnPackObjectCompleted(int packed, int target) = 0;
};

}  // namespace rg
