#pragma once
#include <cstdint>

#include "hand/Joint.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace rg {

class Target;

/// Analytic kinematics of a three-joint arm (main joint, elbow, wrist): turns the base
/// toward the target, solves two triangles by the law of cosines and eases each driven joint
/// toward its angle. Idle until `LookAt` hands it a target.
class ControllerHandPlatform : public Component {
 public:
  /// A triangle given by its sides, with the angle opposite each side in degrees.
  struct Triangle {
    struct Side {
      float a = 0, b = 0, c = 0;
    };
    struct Angle {
      float alpha = 0, beta = 0, gamma = 0;
    };
    enum class TypeAngle : std::int32_t { Alpha = 0, Beta = 1, Gamma = 2 };

    Triangle() = default;
    /// Sets the sides and computes alpha, beta and gamma in that order; `previous` is not
    /// consulted (every angle starts from 0).
    Triangle(float a, float b, float c, const Triangle& previous);

    /// Computes, stores and returns one angle; throws for a value outside the enumeration.
    float CalculateAngle(TypeAngle typeAngle);
    /// The angle between two adjacent sides opposite `oppositeSide`, in degrees. A zero
    /// denominator logs "Division by 0" and gives `defaultValue`. A cosine outside -1..1
    /// (sides that cannot close) is clamped, so the angle is 0 or 180.
    static float GetAngle(float adjacentSideA, float adjacentSideB, float oppositeSide, float defaultValue);

    Side side;
    Angle angle;
  };

  /// Hands the arm its target; from then on every physics step computes new goals.
  void LookAt(Target* target);

  void FixedUpdate() override;
  void LateUpdate() override;

  Ref<Joint> jointMain;
  Ref<Joint> jointElbow;
  Ref<Joint> jointWrist;
  bool main = false;
  bool elbow = false;
  bool wrist = false;
  Vec2 clampMainJoint;

  Quat RotationMain = Quat::Identity();
  Quat RotationElbow = Quat::Identity();
  Quat RotationWrist = Quat::Identity();

  const Triangle& MainTriangle() const { return triangle1_; }

 private:
  Ref<SceneNode> targetTransform_;
  Ref<Target> target;
  Triangle triangle1_;
  Triangle triangle2_;
};

}  // namespace rg
