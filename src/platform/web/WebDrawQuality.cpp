/*
 * Lists drawing steps from cheapest to finest and applies the one the chooser's level points at.
 */
#include "platform/web/WebDrawQuality.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/web/WebCanvas.h"

namespace rg {

std::vector<WebDrawQuality::Step> WebDrawQuality::StepsFor(double devicePixelRatio) {
  if (devicePixelRatio < 1.5) return {{1.0, 1}, {1.0, 2}, {1.0, 4}};
  std::vector<Step> steps{{1.0, 1}, {1.5, 1}};
  // Ratio 2 gives 1, 1.5, 2; exactly 1.5 ends at 1.5, with no duplicate step.
  if (devicePixelRatio > 1.5) steps.push_back({devicePixelRatio, 1});
  return steps;
}

// steps_ must stay declared before chooser_, whose top level is the last index.
WebDrawQuality::WebDrawQuality(double devicePixelRatio, double budgetSeconds)
    : steps_(StepsFor(devicePixelRatio)), chooser_(static_cast<int>(steps_.size()) - 1, budgetSeconds) {}

bool WebDrawQuality::ApplyTo(WebCanvas& canvas) const {
  const Step& step = Current();
  canvas.SetPixelRatio(step.pixelRatio);
  std::string error;
  if (!canvas.SetSamples(step.samples, error)) {
    Log::Warning("web: cannot draw with " + std::to_string(step.samples) + " samples: " + error);
    return false;
  }
  return true;
}

}  // namespace rg
