#include "hand/Target.h"

#include <cassert>

#include "hand/GripPoint.h"
#include "hand/PanelMoving.h"
#include "level_flow/ChangeStateLevelUtils.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace rg {

void Target::Awake() {
  body_ = Node().GetComponent<RigidBody>();
  ChangeStateLevelUtils::AddChangeStateLevelListener(Node(), this);
}

void Target::OnChangeStateLevel(Stage stage, bool) { stage_ = stage; }

void Target::Move(Vec3 direction, const std::string& namePanel) {
  namePanelMoving = namePanel;
  // The push is a force per physics step, with the step time in place of the frame time,
  // so that the same stick input covers the same distance at every frame rate.
  const Vec3 force = direction * Speed() * Time::FixedDeltaTime() * 60.0f;
  const Vec3 current = Node().Position();
  if (IsMoveInArea) {
    const Vec3 next = current + force.Normalized() / 100.0f;
    const Vec3 centre = pointRelease();
    const float dNow = Vec3::Distance(centre, current);
    const float dNext = Vec3::Distance(centre, next);
    // Moving outward, or standing, inside the area shows where the food would land.
    if (!(dNext < dNow || dNext >= Radius) && dish_) dish_->ActivateArea(centre, Radius);
    HoldForce(force / 3.0f, false);
    return;
  }
  if (!isMove_) return;
  const Vec3 grip = gripPoint ? gripPoint->Node().Position() : current;
  // The leash measures how far the arm fell short of where it was last sent (the mirror
  // node its solver follows): the target's own position has moved on by this frame's
  // physics steps, which at low frame rates alone would exceed the leash.
  const Vec3 sent = localTarget ? localTarget->Position() : current;
  if (Vec3::Distance(grip, sent) < 0.1f)
    HoldForce(force, true);
  else
    HoldForce((grip - current) * 50.0f, true);
}

void Target::HoldForce(Vec3 force, bool needsFreeBody) {
  push_ = force;
  pushNeedsFreeBody_ = needsFreeBody;
  pushFrame_ = Time::FrameCount();
}

void Target::SetGravity(Vec3 velocity) {
  if (!isMove_) return;
  pull_ = velocity.Normalized();
  pullFrame_ = Time::FrameCount();
  ApplyPull();
}

void Target::ApplyPull() {
  RigidBody* b = body_.get();
  if (!b) return;
  b->SetUseGravity(false);
  b->SetVelocity(pull_);
}

bool Target::HeldSinceLastFrame(std::int64_t frame) { return frame >= 0 && frame + 1 >= Time::FrameCount(); }

void Target::FixedUpdate() {
  // The hand controller pulls and pushes once per frame, in its update; the physics steps
  // of the next frame each take that input, however many steps the frame holds.
  if (isMove_ && HeldSinceLastFrame(pullFrame_)) ApplyPull();
  if (!HeldSinceLastFrame(pushFrame_) || (pushNeedsFreeBody_ && !isMove_)) return;
  if (RigidBody* b = body_.get()) b->AddForce(push_, ForceMode::Force);
}

Target* Target::Of(IGripTarget* target) {
  assert((!target || dynamic_cast<Target*>(target)) && "the carry protocol's target is a Target");
  return static_cast<Target*>(target);
}

void Target::SetKinematic(bool kinematic) {
  isMove_ = !kinematic;
  if (kinematic) pullFrame_ = pushFrame_ = -1;
  if (RigidBody* b = body_.get()) b->SetKinematic(kinematic);
}

void Target::SetSphereAreaMoving(IDishArea* dish, Vec3 center, float radius) {
  IsMoveInArea = true;
  auto* owner = dynamic_cast<Object*>(dish);
  dish_ = owner ? Ref<IDishArea>(dish, *owner) : Ref<IDishArea>();
  CenterArea = center;
  Radius = radius;
}

void Target::RemoveArea() {
  IsMoveInArea = false;
  if (dish_) dish_->DeactivateArea();
}

Vec3 Target::KeepPushInView(Vec3 push, Vec3 up) {
  if (viewMargin <= 0 || push.SqrMagnitude() == 0) return push;
  if (!camera_)
    if (Scene* scene = GetScene()) camera_ = Camera::Main(*scene);
  const Camera* camera = camera_.get();
  if (!camera) return push;
  const Vec3 eye = camera->Node().Position();
  // A centimetre ahead, as the panels' edges are kept.
  const Vec3 ahead = Node().Position() + push.Normalized() * 0.01f - eye;
  const Vec3 middle = camera->ViewportPointToRay({0.5f, 0.5f}).direction;
  const float near = viewMargin, far = 1.0f - viewMargin;
  const Vec2 edges[][2] = {{{near, 0}, {near, 1}}, {{far, 0}, {far, 1}}, {{0, near}, {1, near}}, {{0, far}, {1, far}}};
  for (const auto& edge : edges) {
    // The plane through the eye and the edge's line on the screen, facing into the view.
    Vec3 inward = Vec3::Cross(camera->ViewportPointToRay(edge[0]).direction, camera->ViewportPointToRay(edge[1]).direction);
    if (Vec3::Dot(inward, middle) < 0) inward = -inward;
    if (Vec3::Dot(inward, ahead) >= 0) continue;
    // Along the surface, the way across the edge.
    const Vec3 across = Vec3::ProjectOnPlane(inward, up);
    const float sq = across.SqrMagnitude();
    const float outward = Vec3::Dot(push, across);
    if (sq > 1e-12f && outward < 0) push -= across * (outward / sq);
  }
  return push;
}

Vec3 Target::pointRelease() const { return {CenterArea.x, Node().Position().y, CenterArea.z}; }

bool Target::IsAreaHas() const { return dish_ && dish_->IsAreaHas(); }

bool Target::IsTargetInArea() const { return dish_ && dish_->IsAreaReleaseActive(); }

void Target::Update() {
  const Vec3 position = Node().Position();
  if (localTarget) {
    localTarget->SetRotation(Quat::Identity());
    localTarget->SetPosition(position);
  }
  MovedThisFrame();
}

bool Target::MovedThisFrame() {
  if (motionFrame_ == Time::FrameCount()) return isMoving;
  motionFrame_ = Time::FrameCount();
  // Frame to frame, kinematic or not: the hand controller sets the body's velocity (the pull
  // toward the panel) every frame, so the velocity would never be zero while the target rests.
  const Vec3 position = Node().Position();
  isMoving = !(position == lastPosition_);
  lastPosition_ = position;
  return isMoving;
}

void Target::OnCollisionStay(const Collision& collision) {
  SceneNode& other = collision.Node();
  if (other.Layer() != Layers::NameToLayer(ControllerScene::LayerName(ControllerScene::Layer::Utils))) return;
  if (PanelMoving* panel = other.GetComponent<PanelMoving>()) CollisionListener.Invoke(collision, *panel);
}

}  // namespace rg
