#pragma once
#include "common/TransformStart.h"
#include "fixtures/EngineFixture.h"
#include "hand/GripPoint.h"
#include "hand/HandRig.h"
#include "hand/Staging.h"
#include "hand/Target.h"
#include "movable/MovedObject.h"
#include "movable/PointRelease.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Outline.h"

namespace rg::test {

/// A gripper at (0, 1, 0), a target body below it, and builders for movable objects with
/// their grab and aim markers, hint and outline, and for release points. Frames are 0.02 s
/// with one physics step each.
class MovableRig : public EngineFixture {
 protected:
  static constexpr float kDt = 0.02f;

  MovableRig() {
    auto grip = Detached("Grip");
    grip->SetLocalPosition({0, 1, 0});
    gripBody = &grip->AddComponent<RigidBody>();
    gripBody->SetKinematic(true);
    SphereCollider& volume = grip->AddComponent<SphereCollider>();
    volume.SetTrigger(true);
    volume.SetRadius(0.1f);
    animator = &grip->AddComponent<Animator>();
    gripPoint = &grip->AddComponent<GripPoint>();
    gripPoint->colorSelectObject = {1, 0, 0, 1};
    Wake(scene(), std::move(grip));
    auto t = Detached("Target");
    t->SetLocalPosition({0, 1, 0});
    t->SetLayer(ProjectLayers::kUtils);
    targetBody = &t->AddComponent<RigidBody>();
    targetBody->SetUseGravity(false);
    t->AddComponent<SphereCollider>().SetRadius(0.02f);
    target = &t->AddComponent<Target>();
    target->gripPoint = gripPoint;
    Wake(scene(), std::move(t));
    gripPoint->SetTarget(target);
    Step(1, kDt);
  }

  /// A kinematic object at `at` on the pack-object layer; its grab point 0.05 above it and
  /// its aim point at its centre.
  template <class T = MovedObject>
  T* MakeObject(const char* name, Vec3 at, ControllerScene::Stage task = ControllerScene::Stage::None) {
    auto n = Detached(name);
    n->SetLocalPosition(at);
    n->SetLayer(ProjectLayers::kPackObject);
    n->AddComponent<TransformStart>();
    RigidBody& body = n->AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    n->AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    n->AddComponent<Outline>();
    T* object = &n->AddComponent<T>();
    object->SetTaskForThisObject(task);
    n->CreateChild("Grab").SetLocalPosition({0, 0.05f, 0});
    n->Child(0)->AddComponent<PointGrab>();
    n->CreateChild("Aim").AddComponent<PointRotation>();
    n->CreateChild("Hint").AddComponent<PointHint>();
    Wake(scene(), std::move(n));
    Step(1, kDt);  // markers are found before the first frame
    return object;
  }

  /// A release point with a solid pad under it.
  PointRelease* MakeRelease(const char* name, Vec3 at) {
    auto n = Detached(name);
    n->SetLocalPosition(at);
    n->SetLayer(ProjectLayers::kPackObject);
    n->AddComponent<BoxCollider>().SetSize({0.5f, 0.05f, 0.5f});
    PointRelease* release = &n->AddComponent<PointRelease>();
    Wake(scene(), std::move(n));
    return release;
  }

  /// The gripper's rotation turned `degrees` about the world y axis away from facing `object`.
  /// The upright rotation of the gripper facing `aim`: turned about the vertical only.
  Quat UprightLookAt(Vec3 aim) const {
    Vec3 heading = aim - gripPoint->Node().Position();
    heading.y = 0;
    return Quat::LookRotation(heading);
  }
  void FaceWithOffset(const MovedObject& object, float degrees) {
    const Quat look = UprightLookAt(object.pointRotation->Node().Position());
    gripPoint->Node().SetRotation(Quat::AngleAxis(degrees, Vec3::Up()) * look);
  }

  ProjectLayers layers;
  RigidBody* gripBody = nullptr;
  Animator* animator = nullptr;
  GripPoint* gripPoint = nullptr;
  RigidBody* targetBody = nullptr;
  Target* target = nullptr;
};

}  // namespace rg::test
