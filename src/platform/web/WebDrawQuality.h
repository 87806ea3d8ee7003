#pragma once
#include <vector>

#include "platform/render/QualitySteps.h"

namespace rg {

class WebCanvas;

/// How finely the page draws, chosen from the measured time between animation frames (which,
/// unlike the frame's own work, counts the browser's drawing of what was asked for). On a
/// high-density screen it steps the drawing buffer's pixel ratio (2, 1.5, 1); on a screen of
/// ratio 1 it steps the 3D view's samples (4, 2, 1). It starts at the best step.
class WebDrawQuality {
 public:
  struct Step {
    double pixelRatio;
    int samples;
  };

  /// Steps for a device of `devicePixelRatio` (already capped), the cheapest first.
  static std::vector<Step> StepsFor(double devicePixelRatio);

  /// A frame is long when more than `budgetSeconds` pass between two of them.
  WebDrawQuality(double devicePixelRatio, double budgetSeconds);

  const Step& Current() const { return steps_[static_cast<std::size_t>(chooser_.Level())]; }
  /// Takes the time since the last animation frame; true when `Current` changed with it.
  bool AddFrameInterval(double seconds) { return chooser_.AddFrame(seconds); }
  /// Draws `canvas` at the current step; false when its renderer refused the samples.
  bool ApplyTo(WebCanvas& canvas) const;

 private:
  std::vector<Step> steps_;
  QualitySteps chooser_;
};

}  // namespace rg
