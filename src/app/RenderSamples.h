#pragma once
#include <optional>

namespace rg {
class StoredSettings;
}  // namespace rg

namespace rg::app {

/// The stored setting that chooses the samples per pixel of the picture.
inline constexpr const char* kSamplesKey = "Samples";
/// Samples per pixel unless the player chose otherwise: smooth edges.
inline constexpr int kDefaultRenderSamples = 4;

/// Whether the game draws with `samples` per pixel: 1 (no multisampling), 2 or 4.
bool IsRenderSampleCount(long long samples);
/// Samples per pixel to draw with: `forced` (--samples) when given, else the stored
/// "Samples" when it is 1, 2 or 4, else 4. Another stored number is logged and ignored.
int RenderSamples(std::optional<int> forced, StoredSettings& settings);

}  // namespace rg::app
