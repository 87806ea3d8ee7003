/*
 * Counts frames across calls and overwrites the other figures with those of the latest list,
 * without drawing anything.
 */
#include "platform/render/gl/RenderBackend.h"

namespace rg {

void NullRenderBackend::Render(const RenderList& list) {
  stats_.frames += 1;
  stats_.meshes = static_cast<int>(list.meshes.size());
  stats_.particles = static_cast<int>(list.particles.size());
  stats_.widgets = static_cast<int>(list.ui.size());
  stats_.width = list.width;
  stats_.height = list.height;
}

}  // namespace rg
