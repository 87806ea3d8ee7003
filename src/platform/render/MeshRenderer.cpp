/*
 * Swaps shared materials for owned clones once, leaving null entries and outline passes as they
 * are.
 */
#include "platform/render/MeshRenderer.h"

namespace rg {

std::vector<std::shared_ptr<Material>> MeshRenderer::Materials() {
  for (auto& m : sharedMaterials) {
    if (!m || m->IsOutlinePass() || m->owner_ == this) continue;
    m = m->Clone();
    m->owner_ = Ref<Component>(this);
  }
  return sharedMaterials;
}

}  // namespace rg
