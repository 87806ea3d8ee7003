#pragma once
#include <memory>

#include "platform/math/Rgba.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace rg {

/// Draws an outline around the meshes of its node and its descendants. While the component
/// is enabled on an active node, every `MeshRenderer` there ends its material list with the
/// outline's two passes (mask, then fill); they are taken off again when it is disabled. A
/// width of 0 draws nothing but keeps the passes in the lists.
class Outline : public Component {
 public:
  Outline();

  Rgba Color() const { return color_; }
  void SetColor(Rgba color);
  float Width() const { return width_; }
  void SetWidth(float width);
  OutlineMode Mode() const { return mode_; }
  void SetMode(OutlineMode mode);

  /// Puts the two passes back at the end of every renderer's list (once each), for example
  /// after someone assigned a list without them; takes them off while not shown.
  void Rebuild();

  const std::shared_ptr<Material>& MaskMaterial() const { return mask_; }
  const std::shared_ptr<Material>& FillMaterial() const { return fill_; }

  void OnEnable() override { Rebuild(); }
  void Start() override { Rebuild(); }
  void OnDisable() override;

 private:
  friend void RegisterRenderTypes();
  void SyncMaterials();

  Rgba color_ = Rgba::White();
  float width_ = 2.0f;
  OutlineMode mode_ = OutlineMode::All;
  std::shared_ptr<Material> mask_;
  std::shared_ptr<Material> fill_;
};

}  // namespace rg
