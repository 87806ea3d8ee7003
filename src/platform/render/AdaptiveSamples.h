#pragma once
#include "platform/render/QualitySteps.h"

namespace rg {

/// Chooses the samples per pixel of the 3D view from how long frames take (see QualitySteps):
/// a machine too slow for the chosen count keeps its frame rate with smoother edges given up
/// first, stepping 4, 2, 1 and back up, never above the chosen count.
class AdaptiveSamples {
 public:
  static constexpr int kWindow = QualitySteps::kWindow;
  static constexpr int kLongFrames = QualitySteps::kLongFrames;
  static constexpr int kCalmFrames = QualitySteps::kCalmFrames;

  /// Starts at `chosen` samples (1, 2 or 4; more counts as 4); a frame is long when it takes
  /// more than `budgetSeconds`.
  AdaptiveSamples(int chosen, double budgetSeconds);

  /// Samples per pixel to draw the next frames with.
  int Samples() const { return 1 << steps_.Level(); }
  /// Takes the time the last frame's work took; true when `Samples` changed with it. A time
  /// that is not a number or negative counts as a short frame.
  bool AddFrame(double seconds) { return steps_.AddFrame(seconds); }

 private:
  QualitySteps steps_;
};

}  // namespace rg
