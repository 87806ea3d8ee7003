/*
 * Appends a mask and a fill material to the renderers of its node's subtree and removes them
 * again. The setters write into those two shared materials, so lists already holding them pick up
 * a change without a rebuild.
 */
#include "platform/render/Outline.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
void StripOutlinePasses(MeshRenderer& r) {
  // Null entries stay, since a material's position selects its sub-mesh.
  std::erase_if(r.sharedMaterials, [](const auto& m) { return m && m->IsOutlinePass(); });
}
}  // namespace

Outline::Outline()
    : mask_(Material::Create("OutlineMask", Rgba::White(), MaterialShader::OutlineMask)),
      fill_(Material::Create("OutlineFill", Rgba::White(), MaterialShader::OutlineFill)) {
  SyncMaterials();
}

void Outline::SetColor(Rgba color) {
  color_ = color;
  SyncMaterials();
}

void Outline::SetWidth(float width) {
  width_ = width;
  SyncMaterials();
}

void Outline::SetMode(OutlineMode mode) {
  mode_ = mode;
  SyncMaterials();
}

void Outline::SyncMaterials() {
  for (auto* m : {mask_.get(), fill_.get()}) {
    m->outlineMode = mode_;
    m->outlineWidth = width_;
  }
  fill_->color = color_;
}

void Outline::Rebuild() {
  SyncMaterials();
  const bool shown = IsActiveAndEnabled();
  for (MeshRenderer* r : Node().GetComponentsInChildren<MeshRenderer>(true)) {
    // Stripping first keeps repeated calls from adding the passes twice, and clears them when not
    // shown.
    StripOutlinePasses(*r);
    if (!shown) continue;
    r->sharedMaterials.push_back(mask_);
    r->sharedMaterials.push_back(fill_);
  }
}

void Outline::OnDisable() {
  for (MeshRenderer* r : Node().GetComponentsInChildren<MeshRenderer>(true)) StripOutlinePasses(*r);
}

}  // namespace rg
