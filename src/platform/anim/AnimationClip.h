#pragma once
#include <string>
#include <vector>

#include "platform/codec/FieldCodec.h"
#include "platform/math/Vec3.h"

namespace rg {

class SceneNode;

/// What a curve animates on its node.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

/// One key of a curve: a time in seconds and a value (x for the active flag: 0 off, else on).
struct Keyframe {
  float time = 0;
  Vec3 value;
};

/// Keys of one property of one node, addressed by a path of child names from the animator's
/// node ("" for that node itself). Values between keys are linear (rotations spherical);
/// the active flag holds each key's value until the next key.
struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Keyframe> keys;

  /// Samples the curve at `time`, clamped to its first and last key.
  Vec3 Sample(float time) const;
};

/// A keyframed animation of the nodes below an animator.
struct AnimationClip {
  std::vector<AnimationCurve> curves;
  bool loop = false;

  /// Time of the last key of any curve.
  float Length() const;
  /// Poses the nodes below `root` as at `time` (wrapped when looping); curves whose node
  /// does not exist are skipped.
  void Apply(SceneNode& root, float time) const;
};

template <>
struct FieldCodec<AnimationCurve> {
  static std::string Expected() { return "a curve {\"path\", \"property\", \"keys\": [[time, x, y, z], ...]}"; }
  static bool Load(AnimationCurve& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const AnimationCurve& curve);
};

template <>
struct FieldCodec<AnimationClip> {
  static std::string Expected() { return "a clip {\"loop\", \"curves\": [...]}"; }
  static bool Load(AnimationClip& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const AnimationClip& clip);
};

}  // namespace rg
