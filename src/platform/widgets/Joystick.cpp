#include "platform/widgets/Joystick.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

float Joystick::Reach() const {
  auto* rect = Node().GetComponent<RectTransform>();
  if (!rect) return 1.0f;
  Rect r = rect->WorldRect();
  return std::max(1e-3f, 0.5f * std::min(r.Size().x, r.Size().y) * handleRange);
}

Vec2 Joystick::FromScreen(Vec2 screenPosition) const {
  auto* canvas = Node().GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  Vec2 point = scale > 0 ? screenPosition / scale : screenPosition;
  Vec3 centre = Node().Position();
  if (auto* rect = Node().GetComponent<RectTransform>()) {
    Vec2 c = rect->WorldRect().Center();
    centre = {c.x, c.y, centre.z};
  }
  return (point - Vec2{centre.x, centre.y}) / Reach();
}

void Joystick::SetDirection(Vec2 direction) {
  if (direction.SqrMagnitude() > 1.0f) direction = direction.Normalized();
  direction_ = direction;
  if (SceneNode* h = handle.get()) {
    float reach = Reach();
    Vec3 p = h->LocalPosition();
    h->SetLocalPosition({direction.x * reach, direction.y * reach, p.z});
  }
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  released_ = false;
  SetDirection(FromScreen(e.position));
}

void Joystick::OnDrag(const PointerEventData& e) { SetDirection(FromScreen(e.position)); }

void Joystick::OnPointerUp(const PointerEventData&) { Release(); }

void Joystick::Hold(Vec2 direction) {
  released_ = false;
  SetDirection(direction);
}

void Joystick::Release() {
  released_ = true;
  SetDirection({});
}

}  // namespace rg
