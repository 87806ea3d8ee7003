#pragma once
#include <array>

namespace rg {

/// Chooses the samples per pixel of the 3D view from how long frames take, so that a machine
/// too slow for the chosen count keeps its frame rate with smoother edges given up first.
/// It steps down (4, 2, 1) once most of the last `kWindow` frames ran over the budget, and
/// back up, never above the chosen count, only after `kCalmFrames` frames in a row took less
/// than half of it: frames that just fit at a lower count do not bring the higher one back,
/// so it does not swing between the two. After each step it watches a whole new window.
class AdaptiveSamples {
 public:
  static constexpr int kWindow = 120;      // frames looked at for a step down
  static constexpr int kLongFrames = 90;   // of them over the budget for a step down
  static constexpr int kCalmFrames = 600;  // in a row under half the budget for a step up

  /// Starts at `chosen` samples (at least 1); a frame is long when it takes more than
  /// `budgetSeconds`.
  AdaptiveSamples(int chosen, double budgetSeconds);

  /// Samples per pixel to draw the next frames with.
  int Samples() const { return samples_; }
  /// Takes the time the last frame's work took; true when `Samples` changed with it. A time
  /// that is not a number or negative counts as a short frame.
  bool AddFrame(double seconds);

 private:
  void Restart();

  int chosen_, samples_;
  double budget_;
  std::array<bool, kWindow> long_{};  // the last frames, a ring
  int next_ = 0, seen_ = 0, longCount_ = 0, calm_ = 0;
};

}  // namespace rg
