/*
 * Turns one finger's press and drags into a direction inside the unit circle and moves the knob to
 * match. A screen point is divided by the canvas scale, then measured from the stick's centre and
 * divided by its reach. A press has to place the ring before it computes the direction, because
 * the centre is read from the ring's current rectangle.
 */
#include "platform/widgets/Joystick.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"

namespace rg {

namespace {
// The rectangle of `node` in canvas units; a node without one is a point at its position.
Rect RectOf(const SceneNode& node) {
  if (auto* rect = node.GetComponent<RectTransform>()) return rect->WorldRect();
  const Vec3 p = node.Position();
  return {{p.x, p.y}, {p.x, p.y}};
}
}  // namespace

float Joystick::Reach() const {
  const SceneNode* stick = ring ? ring.get() : &Node();
  const Vec2 size = RectOf(*stick).Size();
  // The lower limit keeps the division in FromScreen finite when the size or handleRange is zero.
  // A 200 by 160 ring with handleRange 0.5 has a reach of 40.
  return std::max(1e-3f, 0.5f * std::min(size.x, size.y) * handleRange);
}

Vec2 Joystick::Centre() const { return RectOf(ring ? *ring : Node()).Center(); }

Vec2 Joystick::ToCanvas(Vec2 screenPosition) const {
  auto* canvas = Node().GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0 ? screenPosition / scale : screenPosition;
}

Vec2 Joystick::FromScreen(Vec2 screenPosition) const { return (ToCanvas(screenPosition) - Centre()) / Reach(); }

void Joystick::PlaceRing(Vec2 point) {
  SceneNode* r = ring.get();
  if (!r) return;
  const Rect area = RectOf(Node());
  const Rect now = RectOf(*r);
  const Vec2 half = now.Size() * 0.5f;
  // An area narrower than the ring keeps the ring centred across it.
  auto clamp = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : 0.5f * (lo + hi); };
  // In an area from 0 to 400, a ring 100 wide keeps its centre within 50..350. A press at 20 puts
  // it at 50, so the direction already points left.
  const Vec2 centre{clamp(point.x, area.min.x + half.x, area.max.x - half.x),
                    clamp(point.y, area.min.y + half.y, area.max.y - half.y)};
  // The shift is taken from the rectangle's centre, not the node's position, so a ring whose pivot
  // is off centre still lands right.
  const Vec2 shift = centre - now.Center();
  r->SetPosition(r->Position() + Vec3{shift.x, shift.y, 0});
}

void Joystick::ReturnRing() {
  if (SceneNode* r = ring.get())
    if (auto* rect = r->GetComponent<RectTransform>()) rect->SetAnchoredPosition(rect->anchoredPosition);
}

void Joystick::SetDirection(Vec2 direction) {
  // Shorter directions keep their length, so a half push stays a half push.
  if (direction.SqrMagnitude() > 1.0f) direction = direction.Normalized();
  direction_ = direction;
  if (SceneNode* h = handle.get()) {
    float reach = Reach();
    Vec3 p = h->LocalPosition();
    h->SetLocalPosition({direction.x * reach, direction.y * reach, p.z});
  }
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (finger_ && *finger_ != e.pointerId) return;
  finger_ = e.pointerId;
  released_ = false;
  PlaceRing(ToCanvas(e.position));
  SetDirection(FromScreen(e.position));
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (finger_ && *finger_ == e.pointerId) SetDirection(FromScreen(e.position));
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (!finger_ || *finger_ != e.pointerId) return;
  Release();
}

void Joystick::Hold(Vec2 direction) {
  // The finger is left as it is: if one is holding the stick, its next drag replaces this
  // direction.
  released_ = false;
  SetDirection(direction);
}

void Joystick::Release() {
  finger_.reset();
  released_ = true;
  ReturnRing();
  SetDirection({});
}

}  // namespace rg
