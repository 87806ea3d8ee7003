/*
 * Looks up the states of an animator asset by name, checks its references and maps its states and
 * transitions to JSON. Problems gathers faults as pairs of field path and message, and ProblemsOf
 * filters those by field. The codecs delegate to two shared field tables, so loading and dumping
 * use the same keys.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/codec/RecordFields.h"

namespace rg {

int AnimatorController::StateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultStateIndex() const {
  if (states.empty()) return -1;
  // Only an empty name falls back to the first state; a name that matches none gives -1, which
  // makes Animator::Advance return before posing.
  return defaultState.empty() ? 0 : StateIndex(defaultState);
}

std::string AnimatorController::StateNames() const {
  std::string out;
  for (const auto& s : states) out += (out.empty() ? "" : ", ") + s.name;
  return out.empty() ? "none" : out;
}

std::vector<std::pair<std::string, std::string>> AnimatorController::Problems() const {
  std::vector<std::pair<std::string, std::string>> problems;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // StateIndex returns the first match, so a state that doesn't find itself is a repeat. With
    // Run, Idle, Run, index 2 finds 0 and is reported, while index 0 is not.
    if (states[i].name.empty())
      problems.push_back({"/states/" + std::to_string(i) + "/name", "a state needs a name"});
    else if (StateIndex(states[i].name) != static_cast<int>(i))
      problems.push_back({"/states/" + std::to_string(i) + "/name", "a second state called '" + states[i].name + "'"});
  }
  if (!defaultState.empty() && StateIndex(defaultState) < 0)
    problems.push_back({"/defaultState", "no state called '" + defaultState + "' (states: " + StateNames() + ")"});
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    const std::string at = "/transitions/" + std::to_string(i);
    // Any is a wildcard for the source only; as a target it must be the name of a real state.
    if (t.from != "Any" && StateIndex(t.from) < 0)
      problems.push_back({at + "/from", "no state called '" + t.from + "' (states: " + StateNames() + ", or Any)"});
    if (StateIndex(t.to) < 0)
      problems.push_back({at + "/to", "no state called '" + t.to + "' (states: " + StateNames() + ")"});
    // Animator lets a clip's end trigger a move only from a named state, so this transition could
    // never be taken.
    if (t.from == "Any" && t.trigger.empty())
      problems.push_back({at + "/trigger", "a transition from Any needs a trigger"});
  }
  return problems;
}

std::string AnimatorController::ProblemsOf(const std::string& field) const {
  const std::string prefix = "/" + field;
  std::string out;
  for (const auto& [path, message] : Problems()) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    // For the field transitions the prefix has 12 characters, and cutting 13 from
    // "/transitions/4/from" also drops the slash and leaves "4/from". A path equal to the prefix,
    // such as "/defaultState", gets no location before its message.
    std::string where = path.size() > prefix.size() ? path.substr(prefix.size() + 1) + ": " : "";
    out += (out.empty() ? "" : "; ") + where + message;
  }
  return out;
}

namespace {

const RecordFields<AnimatorState>& StateFields() {
  // Built on the first call and shared by every later Load and Dump.
  static const RecordFields<AnimatorState> fields = RecordFields<AnimatorState>("a state")
                                                        .Field("name", &AnimatorState::name)
                                                        .Field("clip", &AnimatorState::clip)
                                                        .Field("speed", &AnimatorState::speed);
  return fields;
}

const RecordFields<AnimatorTransition>& TransitionFields() {
  static const RecordFields<AnimatorTransition> fields = RecordFields<AnimatorTransition>("a transition")
                                                             .Field("from", &AnimatorTransition::from)
                                                             .Field("to", &AnimatorTransition::to)
                                                             .Field("trigger", &AnimatorTransition::trigger);
  return fields;
}

}  // namespace

bool FieldCodec<AnimatorState>::Load(AnimatorState& out, const Json& j, LoadContext& ctx, const std::string& path) {
  return StateFields().Load(out, j, ctx, path);
}

Json FieldCodec<AnimatorState>::Dump(const AnimatorState& state) { return StateFields().Dump(state); }

bool FieldCodec<AnimatorTransition>::Load(AnimatorTransition& out, const Json& j, LoadContext& ctx,
                                          const std::string& path) {
  return TransitionFields().Load(out, j, ctx, path);
}

Json FieldCodec<AnimatorTransition>::Dump(const AnimatorTransition& t) { return TransitionFields().Dump(t); }

}  // namespace rg
