/*
 * Pulses an object's outline while the hint is active, and otherwise shows it still or hides it.
 * The pulse needs both the Activate state and isSizeble_: Selected and OnGrabed clear only the
 * flag, so Unselected can still return to the look of the kept state.
 */
#include "movable/PointHint.h"

#include "platform/render/Outline.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void PointHint::Awake() {
  outline_ = Node().GetComponentInParent<Outline>();
  if (outline_) outlineColorStandard = outline_->Color();
}

Outline* PointHint::GetOutline() {
  if (!outline_) outline_ = Node().GetComponentInParent<Outline>();
  return outline_.get();
}

void PointHint::FixedUpdate() {
  if (currentState_ != State::Activate || !isSizeble_) return;
  float step = 0;
  // coefficient_ remembers the direction between the limits. A fresh width of 0 is set to 1 and
  // leaves as 1.2; a width just above 8 is set to 8 and leaves as 7.8.
  if (currentWidth < 1.0f) {
    coefficient_ = 1;
    currentWidth = 1.0f;
    step = 0.2f;
  } else if (currentWidth > 8.0f) {
    coefficient_ = -1;
    currentWidth = 8.0f;
    step = -0.2f;
  } else {
    step = static_cast<float>(coefficient_) * 0.2f;
  }
  currentWidth += step;
  if (Outline* outline = GetOutline()) outline->SetWidth(currentWidth);
}

void PointHint::Activate() {
  if (Outline* outline = GetOutline()) outline->SetColor(outlineColorStandard);
  isSizeble_ = true;
  Node().SetActive(true);
  currentState_ = State::Activate;
}

void PointHint::Deactivate() {
  Node().SetActive(false);
  currentState_ = State::Deactivate;
  isSizeble_ = false;
  if (Outline* outline = GetOutline()) outline->SetWidth(0.0f);
}

void PointHint::Selected(Rgba color) {
  isSizeble_ = false;
  Outline* outline = GetOutline();
  if (!outline) return;
  // Read before SetColor overwrites it, so that Unselected has a colour to restore.
  outlineColorStandard = outline->Color();
  outline->SetWidth(4.0f);
  outline->SetColor(color);
}

void PointHint::Unselected() {
  if (Outline* outline = GetOutline()) outline->SetColor(outlineColorStandard);
  if (currentState_ == State::Activate)
    Activate();
  else
    Deactivate();
}

void PointHint::OnGrabed() {
  isSizeble_ = false;
  if (Outline* outline = GetOutline()) outline->SetWidth(0.0f);
}

void PointHint::UpdateOutline() {
  if (Outline* outline = GetOutline()) outline->Rebuild();
}

}  // namespace rg
