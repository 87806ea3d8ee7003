#include "hand/PanelMoving.h"

#include "platform/tween/Tweens.h"

namespace rg {

void PanelMoving::Awake() { _transformStart = Node().GetComponent<rg::TransformStart>(); }

void PanelMoving::MoveTo(Vec3 offset) {
  if (!_transformStart) return;
  Tweens::Move(&Node(), _transformStart->Position() + offset, 0.5f);
}

void PanelMoving::MoveToScotch() {
  if (borderScotch) borderScotch->SetActive(true);
  if (pointScotch) Tweens::Move(&Node(), pointScotch->Position(), 0.5f);
}

void PanelMoving::MoveToStart() { MoveTo(Vec3::Zero()); }

void PanelMoving::Activate() {
  Node().SetActive(true);
  if (!_transformStart) return;
  if (typeSurface == TypeSurface::Panel)
    Tweens::Move(&Node(), _transformStart->Position(), 0.5f);
  else
    Tweens::Scale(&Node(), _transformStart->Scale(), 3.0f);
}

void PanelMoving::Deactivate() {
  Node().SetActive(false);
  if (typeSurface == TypeSurface::Sphere) Tweens::Scale(&Node(), Vec3::Zero(), 0.5f);
}

}  // namespace rg
