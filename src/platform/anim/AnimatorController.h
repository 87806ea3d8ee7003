#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/codec/Asset.h"
#include "platform/codec/FieldCodec.h"

namespace rg {

/// A state of an animator: the clip it plays and how fast.
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

/// A move from one state (or from any, `from` = "Any") to another, taken when its trigger is
/// set, or, without a trigger, when the `from` state's clip has played to its end.
struct AnimatorTransition {
  std::string from = "Any";
  std::string to;
  std::string trigger;
};

/// An animator asset: states with their clips, the state an animator starts in, and the
/// transitions between states.
class AnimatorController : public Asset {
 public:
  /// Index of the state called `name`, or -1.
  int StateIndex(const std::string& name) const;
  /// Index of `defaultState`, or of the first state when that is empty; -1 without states.
  int DefaultStateIndex() const;
  /// Names of the states for messages.
  std::string StateNames() const;
  /// Faults of the asset (unknown state names in transitions, duplicate states) as
  /// (field path, message) pairs; empty when it is sound.
  std::vector<std::pair<std::string, std::string>> Problems() const;
  /// The problems under one field, joined for a message ("4/from: no state called 'X'"),
  /// or "" when it has none.
  std::string ProblemsOf(const std::string& field) const;

  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<AnimatorTransition> transitions;
};

template <>
struct FieldCodec<AnimatorState> {
  static std::string Expected() { return "a state {\"name\", \"clip\", \"speed\"}"; }
  static bool Load(AnimatorState& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const AnimatorState& state);
};

template <>
struct FieldCodec<AnimatorTransition> {
  static std::string Expected() { return "a transition {\"from\", \"to\", \"trigger\"}"; }
  static bool Load(AnimatorTransition& out, const Json& j, LoadContext& ctx, const std::string& path);
  static Json Dump(const AnimatorTransition& t);
};

}  // namespace rg
