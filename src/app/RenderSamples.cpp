/*
 * Decides how many samples per pixel to draw with, from the command line, the stored setting or
 * the default.
 */
#include "app/RenderSamples.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/StoredSettings.h"

namespace rg::app {

bool IsRenderSampleCount(long long samples) { return samples == 1 || samples == 2 || samples == 4; }

int RenderSamples(std::optional<int> forced, StoredSettings& settings) {
  if (forced) return *forced;
  // HasKey tells an unset key from a stored 0: the first takes the default silently, the second is
  // warned about below.
  if (!settings.HasKey(kSamplesKey)) return kDefaultRenderSamples;
  const int stored = settings.GetInt(kSamplesKey);
  if (IsRenderSampleCount(stored)) return stored;
  Log::Warning("the stored \"Samples\" is " + std::to_string(stored) + ", which is not 1, 2 or 4: drawing with " +
               std::to_string(kDefaultRenderSamples));
  return kDefaultRenderSamples;
}

}  // namespace rg::app
