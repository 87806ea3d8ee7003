/*
 * Makes materials in code and copies existing ones.
 */
#include "platform/render/Material.h"

namespace rg {

std::shared_ptr<Material> Material::Create(std::string name, Rgba color, MaterialShader shader) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->shader = shader;
  return m;
}

std::shared_ptr<Material> Material::Clone() const {
  // Values that Create does not take are copied by hand below; owner_ stays empty for MeshRenderer
  // to set.
  auto m = Create(name, color, shader);
  m->transparent = transparent;
  m->outlineWidth = outlineWidth;
  m->outlineMode = outlineMode;
  return m;
}

}  // namespace rg
