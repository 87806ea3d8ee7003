/*
 * Describes animation data to the codec layer: the names of the animated properties, the fields
 * and checks of the controller asset, and the fields of the animator component.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

void RegisterAnimTypes() {
  // CurveFields reads these names once, on its first use, to list them in an error message, so
  // register them before loading clips.
  EnumTable::Register<AnimatedProperty>({{"localPosition", AnimatedProperty::LocalPosition},
                                         {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
                                         {"localScale", AnimatedProperty::LocalScale},
                                         {"active", AnimatedProperty::Active}});
  auto& registry = TypeRegistry::Instance();
  // Each Check asks for the problems of the field named just before it, so the two names must stay
  // the same.
  registry.Asset<AnimatorController>("AnimatorController")
      .Field("states", &AnimatorController::states)
      .Check([](const AnimatorController& c) { return c.ProblemsOf("states"); })
      .Field("defaultState", &AnimatorController::defaultState)
      .Check([](const AnimatorController& c) { return c.ProblemsOf("defaultState"); })
      .Field("transitions", &AnimatorController::transitions)
      .Check([](const AnimatorController& c) { return c.ProblemsOf("transitions"); });
  registry.Component<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Range(0, 100);
}

}  // namespace rg
