#pragma once

namespace rg {

/// Told how far the box is closed and painted (the task label of a packing level). The box
/// and the painting controller find the first one in the scene.
class IBoxProgressListener {
 public:
  virtual ~IBoxProgressListener() = default;
  /// `closed` of the box's `total` wings are shut; sent when the closing begins and for each wing.
  virtual void OnWingsClosed(int closed, int total) = 0;
  /// The cans' colours cover `coverage` of the box's outside, and taping wants `coverageToTape`;
  /// sent when the painting begins and every little while the box is being painted.
  virtual void OnBoxPainted(float coverage, float coverageToTape) = 0;
};

}  // namespace rg
