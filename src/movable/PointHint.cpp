/*
 * Drives an outline that may sit on the node or above it. FixedUpdate writes the width only while
 * the state is Activate and _isSizeble is true, so the still and hidden looks clear that flag.
 * GetOutline repeats the look-up until an outline is found, and without one the state changes
 * still apply.
 */
#include "movable/PointHint.h"

#include "platform/render/Outline.h"
#include "platform/scene/SceneNode.h"

namespace rg {

void PointHint::Awake() {
  _outline = Node().GetComponentInParent<Outline>();
  if (_outline) outlineColorStandard = _outline->Color();
}

Outline* PointHint::GetOutline() {
  if (!_outline) _outline = Node().GetComponentInParent<Outline>();
  return _outline.get();
}

void PointHint::FixedUpdate() {
  if (_currentState != State::Activate || !_isSizeble) return;
  float step = 0;
  // A width beyond either end is pulled back to it and the direction turns: from 0 the first step
  // gives 1.2, and a width just over 8 gives 7.8.
  if (currentWidth < 1.0f) {
    _coefficient = 1;
    currentWidth = 1.0f;
    step = 0.2f;
  } else if (currentWidth > 8.0f) {
    _coefficient = -1;
    currentWidth = 8.0f;
    step = -0.2f;
  } else {
    step = static_cast<float>(_coefficient) * 0.2f;
  }
  currentWidth += step;
  if (Outline* outline = GetOutline()) outline->SetWidth(currentWidth);
}

void PointHint::Activate() {
  if (Outline* outline = GetOutline()) outline->SetColor(outlineColorStandard);
  _isSizeble = true;
  Node().SetActive(true);
  _currentState = State::Activate;
}

void PointHint::Deactivate() {
  Node().SetActive(false);
  _currentState = State::Deactivate;
  _isSizeble = false;
  if (Outline* outline = GetOutline()) outline->SetWidth(0.0f);
}

void PointHint::Selected(Rgba color) {
  _isSizeble = false;
  Outline* outline = GetOutline();
  if (!outline) return;
  // Read before the new colour is written, so Unselected can put it back.
  outlineColorStandard = outline->Color();
  outline->SetWidth(4.0f);
  outline->SetColor(color);
}

void PointHint::Unselected() {
  if (Outline* outline = GetOutline()) outline->SetColor(outlineColorStandard);
  if (_currentState == State::Activate)
    Activate();
  else
    Deactivate();
}

void PointHint::OnGrabed() {
  _isSizeble = false;
  if (Outline* outline = GetOutline()) outline->SetWidth(0.0f);
}

void PointHint::UpdateOutline() {
  if (Outline* outline = GetOutline()) outline->Rebuild();
}

}  // namespace rg
