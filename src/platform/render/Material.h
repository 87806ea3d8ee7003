#pragma once
#include <memory>
#include <string>

#include "platform/codec/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"
#include "platform/scene/Component.h"

namespace rg {

/// How a material is drawn. The outline passes are made by `Outline`, never by level data.
enum class MaterialShader { Lit, Unlit, OutlineMask, OutlineFill };

/// Where an outline shows: everywhere, only where the object is visible, only where hidden.
enum class OutlineMode { All, VisibleOnly, HiddenOnly };

/// The look of a surface: a colour whose alpha is the opacity. Loaded once per file and
/// shared by every renderer that names it; a renderer's `Materials()` gives it copies of
/// its own to change.
class Material : public Asset {
 public:
  std::string name;
  Rgba color = Rgba::White();
  bool transparent = false;  // blended by its alpha with what lies behind
  MaterialShader shader = MaterialShader::Lit;
  // Outline passes only.
  float outlineWidth = 0;
  OutlineMode outlineMode = OutlineMode::All;

  /// A new material made in code.
  static std::shared_ptr<Material> Create(std::string name, Rgba color = Rgba::White(),
                                          MaterialShader shader = MaterialShader::Lit);
  /// A new material with the same values (no asset path, owned by no renderer).
  std::shared_ptr<Material> Clone() const;
  bool IsOutlinePass() const { return shader == MaterialShader::OutlineMask || shader == MaterialShader::OutlineFill; }

 private:
  friend class MeshRenderer;
  Ref<Component> owner_;  // the renderer whose own copy this is
};

}  // namespace rg
