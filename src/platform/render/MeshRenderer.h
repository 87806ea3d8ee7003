#pragma once
#include <memory>
#include <vector>

#include "platform/mesh/PaintVolume.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rg {

/// Draws the mesh of the `MeshFilter` on its node with a list of materials, one per
/// sub-mesh; materials past the sub-mesh count are drawn over the whole mesh (outline passes).
class MeshRenderer : public Component {
 public:
  /// The materials as the level names them, shared with other renderers.
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;
  /// Paint laid on this renderer's mesh by mesh painting; none until first painted.
  std::unique_ptr<PaintVolume> paint;

  /// The list with this renderer's own copy of each material, made on first use, so that
  /// changing one changes this renderer only. Outline passes are handed out as they are.
  std::vector<std::shared_ptr<Material>> Materials();
  /// Replaces the list (copies made by `Materials()` stay this renderer's own).
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { sharedMaterials = std::move(materials); }
  int MaterialCount() const { return static_cast<int>(sharedMaterials.size()); }
};

}  // namespace rg
