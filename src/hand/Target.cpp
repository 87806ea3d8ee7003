#include "hand/Target.h"

#include "hand/GripPoint.h"
#include "hand/PanelMoving.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"

namespace rg {

void Target::Awake() {
  _body = Node().GetComponent<RigidBody>();
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void Target::OnChangeStateLevel(Stage stage, bool) { _stage = stage; }

void Target::AddForce(Vec3 force) {
  if (RigidBody* b = _body.get()) b->AddForce(force, ForceMode::Force);
}

void Target::Move(Vec3 direction, const std::string& namePanel) {
  const Vec3 force = direction * Speed() * Time::DeltaTime() * 60.0f;
  namePanelMoving = namePanel;
  const Vec3 current = Node().Position();
  if (IsMoveInArea) {
    const Vec3 next = current + force.Normalized() / 100.0f;
    const Vec3 centre = pointRelease();
    const float dNow = Vec3::Distance(centre, current);
    const float dNext = Vec3::Distance(centre, next);
    // Moving outward, or standing, inside the area shows where the food would land.
    if (!(dNext < dNow || dNext >= Radius) && _dish) _dish->ActivateArea(centre, Radius);
    AddForce(force / 3.0f);
    return;
  }
  if (!_isMove) return;
  const Vec3 grip = gripPoint ? gripPoint->Node().Position() : current;
  if (Vec3::Distance(grip, current) < 0.1f)
    AddForce(force);
  else
    AddForce((grip - current) * 50.0f);
}

void Target::SetGravity(Vec3 velocity) {
  if (!_isMove) return;
  RigidBody* b = _body.get();
  if (!b) return;
  b->SetUseGravity(false);
  b->SetVelocity(velocity.Normalized());
}

void Target::SetKinematic(bool kinematic) {
  _isMove = !kinematic;
  if (RigidBody* b = _body.get()) b->SetKinematic(kinematic);
}

void Target::SetKinematic(bool kinematic, const std::string&) { SetKinematic(kinematic); }

void Target::SetSphereAreaMoving(IDishArea* dish, Vec3 center, float radius) {
  IsMoveInArea = true;
  auto* owner = dynamic_cast<Object*>(dish);
  _dish = owner ? Ref<IDishArea>(dish, *owner) : Ref<IDishArea>();
  CenterArea = center;
  Radius = radius;
}

void Target::RemoveArea() {
  IsMoveInArea = false;
  if (_dish) _dish->DeactivateArea();
}

Vec3 Target::pointRelease() const { return {CenterArea.x, Node().Position().y, CenterArea.z}; }

bool Target::IsAreaHas() const { return _dish && _dish->IsAreaHas(); }

bool Target::IsTargetInArea() const { return _dish && _dish->IsAreaReleaseActive(); }

void Target::Update() {
  const Vec3 position = Node().Position();
  if (localTarget) {
    localTarget->SetRotation(Quat::Identity());
    localTarget->SetPosition(position);
  }
  // Frame to frame, kinematic or not: the hand controller sets the body's velocity (the pull
  // toward the panel) in its update just before this one, so the velocity read here would
  // never be zero while the target rests.
  isMoving = !(position == _lastPosition);
  _lastPosition = position;
}

void Target::OnCollisionStay(const Collision& collision) {
  SceneNode& other = collision.Node();
  if (other.Layer() != Layers::NameToLayer(ControllerScene::LayerName(ControllerScene::Layer::Utils))) return;
  if (PanelMoving* panel = other.GetComponent<PanelMoving>()) CollisionListener.Invoke(collision, *panel);
}

}  // namespace rg
