#include "food/ToastedFoodObject.h"

#include <algorithm>

#include "movable/PointHint.h"
#include "platform/core/Log.h"
#include "platform/physics/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/scene/SceneNode.h"

namespace rg {

namespace {
// The outline's passes sit at the end of the list while it is shown; the fade works on the
// food's own materials only, and the outline adds its passes again afterwards.
void StripOutlinePasses(std::vector<std::shared_ptr<Material>>& materials) {
  std::erase_if(materials, [](const std::shared_ptr<Material>& m) { return m && m->IsOutlinePass(); });
}
}  // namespace

void ToastedFoodObject::OnAwake() {
  FoodObject::OnAwake();
  const int layer = Layers::NameToLayer(ControllerScene::LayerName(ControllerScene::Layer::PackObject));
  if (layer >= 0) Node().SetLayer(layer);
}

void ToastedFoodObject::Toast() {
  if (isToasted) return;
  MeshRenderer* renderer = meshRenderer();
  if (!renderer) return;
  std::vector<std::shared_ptr<Material>> materials = renderer->Materials();
  StripOutlinePasses(materials);
  const int index = revers ? 1 : numMaterial;
  // The load check refuses such a food; a list changed since then is left alone.
  if (index < 0 || static_cast<std::size_t>(index) >= materials.size() || !materials[index] ||
      numOfDegreesToasting <= 0)
    return;
  const std::shared_ptr<Material> fading = materials[index];
  const float step = 1.0f / static_cast<float>(numOfDegreesToasting);
  if (revers ? fading->color.a > 1.0f : fading->color.a <= 0.01f) {
    Complete(materials);
    return;
  }
  fading->color.a += revers ? step : -step;
  ReportProgress(std::min(++stepsToasted_, numOfDegreesToasting), numOfDegreesToasting);
  if (static_cast<std::size_t>(numMaterial) < materials.size()) materials[numMaterial] = fading;
  if (OnToast) OnToast();
  Assign(std::move(materials));
}

void ToastedFoodObject::Complete(std::vector<std::shared_ptr<Material>>& materials) {
  Log::Info("StageComplete");
  isToasted = true;
  Assign(materials);
  if (PointHint* hint = GetPointHint()) hint->Deactivate();
  if (OnComplete) {
    OnComplete(*this);
    return;
  }
  ReportStageComplete(TaskForThisObject());
}

void ToastedFoodObject::Assign(std::vector<std::shared_ptr<Material>> materials) {
  MeshRenderer* renderer = meshRenderer();
  renderer->SetMaterials(std::move(materials));
  if (Outline* outline = renderer->Node().GetComponentInParent<Outline>()) outline->Rebuild();
}

}  // namespace rg
