/*
 * Bends a three-joint arm toward a target in two stages. A physics step measures the distances
 * between target and joints, solves two triangles from them and stores the resulting rotations as
 * goals; the late frame update then eases the joints toward those goals. The Rotation fields carry
 * the result from one to the other, so a goal stays in force until a later step replaces it.
 */
#include "hand/ControllerHandPlatform.h"

#include <cmath>
#include <stdexcept>

#include "hand/Target.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
// Goals that equal the identity are "not computed yet" and are not eased toward.
bool IsIdentity(Quat q) { return q == Quat::Identity(); }
}  // namespace

ControllerHandPlatform::Triangle::Triangle(float a, float b, float c, const Triangle&) {
  side = {a, b, c};
  angle = {};
  CalculateAngle(TypeAngle::Alpha);
  CalculateAngle(TypeAngle::Beta);
  CalculateAngle(TypeAngle::Gamma);
}

float ControllerHandPlatform::Triangle::CalculateAngle(TypeAngle typeAngle) {
  switch (typeAngle) {
    case TypeAngle::Alpha:
      return angle.alpha = GetAngle(side.b, side.c, side.a, angle.alpha);
    case TypeAngle::Beta:
      return angle.beta = GetAngle(side.a, side.c, side.b, angle.beta);
    case TypeAngle::Gamma:
      return angle.gamma = GetAngle(side.a, side.b, side.c, angle.gamma);
  }
  throw std::invalid_argument("Нет такого угла");
}

float ControllerHandPlatform::Triangle::GetAngle(float adjacentSideA, float adjacentSideB, float oppositeSide,
                                                 float defaultValue) {
  const float denominator = 2.0f * adjacentSideA * adjacentSideB;
  if (denominator == 0.0f) {
    Log::Error("Division by 0");
    return defaultValue;
  }
  // Law of cosines: sides 3 and 4 opposite 5 give (9 + 16 - 25) / 24 = 0, so 90 degrees. Sides 1
  // and 1 opposite 3 give -3.5, for which acos would return NaN without the clamp.
  const float cosine =
      (adjacentSideA * adjacentSideA + adjacentSideB * adjacentSideB - oppositeSide * oppositeSide) / denominator;
  return std::acos(Mathf::Clamp(cosine, -1.0f, 1.0f)) * 57.29578f;
}

void ControllerHandPlatform::LookAt(Target* newTarget) {
  target = newTarget;
  // A null target clears the node too, so FixedUpdate returns early; goals already stored remain,
  // and LateUpdate keeps easing toward them.
  targetTransform_ = newTarget ? newTarget->NodePtr() : nullptr;
}

void ControllerHandPlatform::FixedUpdate() {
  SceneNode* targetNode = targetTransform_.get();
  if (!targetNode || !jointMain || !jointElbow || !jointWrist) return;
  // The positions are copied before the base turns below, so this step's goals come from the pose
  // the arm had beforehand.
  const Vec3 t = targetNode->Position();
  const Vec3 m = jointMain->Node().Position();
  const Vec3 e = jointElbow->Node().Position();
  const Vec3 w = jointWrist->Node().Position();

  triangle1_ = Triangle(Vec3::Distance(t, e), Vec3::Distance(m, e), Vec3::Distance(t, m), triangle1_);
  triangle2_ = Triangle(Vec3::Distance(t, e), Vec3::Distance(w, e), Vec3::Distance(t, w), triangle2_);

  Vec3 flat = t - Node().Position();
  flat.y = 0;
  Node().SetRotation(Quat::LookRotation(flat));

  if (main) RotationMain = Quat::LookRotation(t - m) * Quat::AngleAxis(360.0f - triangle1_.angle.beta, Vec3::Right());
  if (elbow) {
    const float angleElbow = 180.0f - triangle1_.angle.gamma - (wrist ? triangle2_.angle.beta : 0.0f);
    // A bend under 0.05 degrees becomes the identity, which LateUpdate skips, so the elbow then
    // keeps its current rotation.
    RotationElbow = std::fabs(angleElbow) < 0.05f ? Quat::Identity() : Quat::AngleAxis(angleElbow, Vec3::Right());
  }
  if (wrist) RotationWrist = Quat::AngleAxis(180.0f - triangle2_.angle.alpha, Vec3::Right());
}

void ControllerHandPlatform::LateUpdate() {
  // Each joint eases toward its angle by a share of the way per 60th of a second.
  const float dt = Time::DeltaTime();
  if (main && jointMain && !IsIdentity(RotationMain)) {
    SceneNode& n = jointMain->Node();
    // This goal is built from world positions and is set as a world rotation; elbow and wrist
    // goals are local bends. At 60 fps a main joint 40 degrees off turns 4 degrees in one frame.
    n.SetRotation(Quat::Slerp(n.Rotation(), RotationMain, Mathf::FrameShare(0.1f, dt)));
  }
  if (elbow && jointElbow && !IsIdentity(RotationElbow)) {
    SceneNode& n = jointElbow->Node();
    n.SetLocalRotation(Quat::Slerp(n.LocalRotation(), RotationElbow, Mathf::FrameShare(0.15f, dt)));
  }
  if (wrist && jointWrist && !IsIdentity(RotationWrist)) {
    SceneNode& n = jointWrist->Node();
    n.SetLocalRotation(Quat::Slerp(n.LocalRotation(), RotationWrist, Mathf::FrameShare(0.2f, dt)));
  }
}

}  // namespace rg
