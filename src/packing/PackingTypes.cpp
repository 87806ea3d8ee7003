/*
 * Connects the packing classes to the names that level data uses: enum values, gripper cases,
 * callable box methods, and components with their fields, ranges and checks. The check helpers
 * come first; each returns an empty string when a component is acceptable and otherwise a message
 * telling the level's author what is missing. RegisterPackingTypes hands those helpers to the
 * registry next to the fields they concern. The quoted names form the contract with level data, so
 * renaming a member is harmless as long as its string stays the same.
 */
#include "packing/PackingTypes.h"

#include <string>

#include "hand/ControllerSwipe.h"
#include "packing/Box.h"
#include "packing/BoxContainer.h"
#include "packing/BoxForward.h"
#include "packing/BoxWing.h"
#include "packing/BoxWingGripperCase.h"
#include "packing/ControllerBoxBone.h"
#include "packing/ControllerPackObjects.h"
#include "packing/ControllerPaint.h"
#include "packing/IPackedCountListener.h"
#include "packing/LookAt.h"
#include "packing/PaintingGripperCase.h"
#include "packing/ScotchObject.h"
#include "packing/SprayObject.h"
#include "packing/TapeStrip.h"
#include "packing/WingPathFollower.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/render/MeshPaint.h"
#include "platform/widgets/UiCall.h"

namespace rg {

namespace {
// The message in CheckBoxWings spells this number out as a word, so the two have to change
// together.
constexpr std::size_t kBoxWings = 4;

// A box is only playable with its four wings, each under its own bone controller.
std::string CheckBoxWings(const Box& box) {
  // Only totals below the box are compared here; whether a particular wing can reach its own
  // follower and bone is tested per wing by CheckWingParts.
  const std::size_t wings = box.Node().GetComponentsInChildren<BoxWing>(true).size();
  const std::size_t followers = box.Node().GetComponentsInChildren<WingPathFollower>(true).size();
  const std::size_t bones = box.Node().GetComponentsInChildren<ControllerBoxBone>(true).size();
  // Each count has to match exactly, so a surplus fails as well as a lack: 4 wings, 3 followers
  // and 4 bones is refused, and so is 5, 4 and 4. The message gives all three counts to show which
  // part is off.
  if (wings != kBoxWings || followers != kBoxWings || bones != kBoxWings)
    return "a box needs four wings below its node, each with a BoxWing, a WingPathFollower and a "
           "ControllerBoxBone; found " +
           std::to_string(wings) + " BoxWing, " + std::to_string(followers) + " WingPathFollower, " +
           std::to_string(bones) + " ControllerBoxBone";
  return {};
}

// The controller drives the mesh painting on its own node: the ray and the sphere.
std::string CheckPaintParts(const ControllerPaint& paint) {
  // Either part missing gives the same message, which names both.
  if (!paint.Node().GetComponent<MeshPaintRay>() || !paint.Node().GetComponent<MeshPaintSphere>())
    return "a paint controller needs its painting component on its node: a MeshPaintRay and a MeshPaintSphere";
  return {};
}

// ScotchObject depends on all three points. Without the start or the attitude, StartScotching
// returns before anything moves; without the end, Update never begins the draw, so
// `onScotchingEnd` would not run and the level could not go on from it.
std::string CheckScotchSeam(const ScotchObject& roll) {
  if (!roll.pointTargetInStart || !roll.pointTargetScotching || !roll.rotationTargetInStart)
    return "a tape roll needs its seam points: \"pointTargetInStart\" (the seam's start), \"pointTargetScotching\" "
           "(its end) and \"rotationTargetInStart\" (the taping attitude), each \"@id\"";
  return {};
}

// The follower is a reference set in level data, while the bone, hinge and forward marker are
// found by searching from the wing's node upward. The tests stop at the first missing part, so a
// wing lacking several reveals them one at a time.
std::string CheckWingParts(const BoxWing& wing) {
  if (!wing.PathFollower) return "a box wing needs its WingPathFollower (\"PathFollower\": \"@id:WingPathFollower\")";
  if (!wing.Node().GetComponentInParent<ControllerBoxBone>())
    return "a box wing needs its bone: a ControllerBoxBone on the wing's node or above it";
  if (!wing.Node().GetComponentInParent<LookAt>()) return "a box wing needs a LookAt hinge on its node or above it";
  if (!wing.Node().GetComponentInParent<BoxForward>()) return "a box wing needs a BoxForward on its node or above it";
  return {};
}
}  // namespace

// In the chains below a Range bounds the Field just before it, so a new field must not be put
// between the two.
void RegisterPackingTypes() {
  // These strings are the spellings for the follower's "_state" field below; changing one breaks
  // level data that uses it.
  EnumTable::Register<WingPathFollower::State>({{"None", WingPathFollower::State::None},
                                                {"GoToStart", WingPathFollower::State::GoToStart},
                                                {"GoToEnd", WingPathFollower::State::GoToEnd},
                                                {"GoToTarget", WingPathFollower::State::GoToTarget},
                                                {"Closed", WingPathFollower::State::Closed}});
  EnumTable::Register<LookAt::State>({{"None", LookAt::State::None}, {"Move", LookAt::State::Move}});

  EnumTable::Register<StatePaintingStage>(
      {{"None", StatePaintingStage::None}, {"MoveToStart", StatePaintingStage::MoveToStart}});

  // PaintingGripperCase answers false or nullopt for anything but a spray can or a tape roll, so
  // it claims no say over other held objects.
  GripperCases::Register<BoxWingGripperCase>();
  GripperCases::Register<PaintingGripperCase>();
  // Level data moves the box to its taping place and back with these (a button's call, say).
  UiMethods::Register<Box>("MoveToScotchPoint", &Box::MoveToScotchPoint);
  UiMethods::Register<Box>("MoveToStart", &Box::MoveToStart);

  auto& registry = TypeRegistry::Instance();
  registry.Component<ControllerPackObjects>("ControllerPackObjects");
  registry.Component<BoxContainer>("BoxContainer")
      .Field("textTask", &BoxContainer::textTask)
      .Check(Required(&BoxContainer::textTask, "the box container needs its task label (\"@id:TextTask\")"));
  // The lower bound on the speed rules out zero and negative values. The remaining fields have no
  // Required check, so the only structural demand on a box is its set of wings.
  registry.Component<Box>("Box")
      .Field("speedRotation", &Box::speedRotation)
      .Range(0.01, 1000)
      .Field("pointScotch", &Box::pointScotch)
      .Field("pointRotation", &Box::pointRotation)
      .Field("controllerSwipe", &Box::controllerSwipe)
      .Field("pointStartWing", &Box::pointStartWing)
      .Check(CheckBoxWings);
  // The bone links hinge and wing, so both references are demanded, each with its own message.
  registry.Component<ControllerBoxBone>("ControllerBoxBone")
      .Field("lookAt", &ControllerBoxBone::lookAt)
      .Check(Required(&ControllerBoxBone::lookAt, "a wing's bone needs its hinge (\"@id:LookAt\")"))
      .Field("boxWing", &ControllerBoxBone::boxWing)
      .Check(Required(&ControllerBoxBone::boxWing, "a wing's bone needs its wing (\"@id:BoxWing\")"));
  registry.Component<BoxForward>("BoxForward");
  // The reach limits come from the class's own constants, which keeps the accepted data in step
  // with the code. `coverageToTape` is a share of the box, so 0.8 asks for 80 percent. SprayObject
  // turns the gripper toward `pointTargetRay`, and without it a raised can would not be aimed.
  registry.Component<ControllerPaint>("ControllerPaint")
      .Field("maxDistance", &ControllerPaint::maxDistance)
      .Range(ControllerPaint::kMinReach, ControllerPaint::kMaxReach)
      .Field("coverageToTape", &ControllerPaint::coverageToTape)
      .Range(0, 1)
      .Field("pointTargetRay", &ControllerPaint::pointTargetRay)
      .Check(Required(&ControllerPaint::pointTargetRay,
                      "a paint controller needs its aim point (\"pointTargetRay\": \"@id\")"))
      .Check(CheckPaintParts);
  // The Base call builds on the registration of MovedObject, which is why the movable objects have
  // to be registered earlier. `pointSpray` is required because the can passes it to the paint
  // controller as the start of the paint ray.
  registry.Component<SprayObject>("SprayObject")
      .Base<MovedObject>()
      .Field("pointSpray", &SprayObject::pointSpray)
      .Check(Required(&SprayObject::pointSpray, "a spray can needs its nozzle node (\"pointSpray\": \"@id\")"))
      .Field("color", &SprayObject::color)
      .Field("onGrab", &SprayObject::onGrab)
      .Field("onRelease", &SprayObject::onRelease);
  // It has no fields: PaintingGripperCase only tests whether the node a carried can enters has
  // this component. PointStartScotch below plays the same part for the tape roll.
  registry.Component<SprayGroup>("SprayGroup");
  // The seam check covers three fields at once, so it stands after the last of them rather than
  // after each one.
  registry.Component<ScotchObject>("ScotchObject")
      .Base<MovedObject>()
      .Field("onGrab", &ScotchObject::onGrab)
      .Field("pointTargetInStart", &ScotchObject::pointTargetInStart)
      .Field("rotationTargetInStart", &ScotchObject::rotationTargetInStart)
      .Field("pointTargetScotching", &ScotchObject::pointTargetScotching)
      .Check(CheckScotchSeam)
      .Field("onScotchingEnd", &ScotchObject::onScotchingEnd);
  registry.Component<PointStartScotch>("PointStartScotch");
  // The strip needs both the roll and its visual. The smallest length accepted is 0.01, so a zero
  // length is kept out.
  registry.Component<TapeStrip>("TapeStrip")
      .Field("roll", &TapeStrip::roll)
      .Check(Required(&TapeStrip::roll, "a tape strip needs its roll (\"roll\": \"@id:ScotchObject\")"))
      .Field("strip", &TapeStrip::strip)
      .Check(Required(&TapeStrip::strip, "a tape strip needs its visual (\"strip\": \"@id\")"))
      .Field("length", &TapeStrip::length)
      .Range(0.01, 10);
  registry.Component<Scotching>("Scotching").Field("pointForwardScotch", &Scotching::pointForwardScotch);
  // The data name "_startTransform" keeps its leading underscore although the member has a
  // trailing one; level data depends on the former.
  registry.Component<LookAt>("LookAt")
      .Field("target", &LookAt::target)
      .Field("log", &LookAt::log)
      .Field("_startTransform", &LookAt::startTransform_)
      .Check(Required(&LookAt::startTransform_, "a hinge needs its reference point (\"_startTransform\": \"@id\")"))
      .Field("state", &LookAt::state);
  registry.Component<BoxWing>("BoxWing")
      .Field("numberParity", &BoxWing::numberParity)
      .Field("log", &BoxWing::log)
      .Field("PathFollower", &BoxWing::PathFollower)
      .Check(CheckWingParts)
      .Field("inverse", &BoxWing::inverse);
  // `distanceTravelled` is a distance of up to 1000, while `persentTraveledDistance` is a share
  // from 0 to 1, so halfway is 0.5 and not 50. The unusual spelling is part of the data name and
  // must stay as it is.
  registry.Component<WingPathFollower>("WingPathFollower")
      .Field("bezierPath", &WingPathFollower::bezierPath)
      .Check(Required(&WingPathFollower::bezierPath, "a wing's follower needs its path (\"@id:BezierPath\")"))
      .Field("endOfPathInstruction", &WingPathFollower::endOfPathInstruction)
      .Field("speed", &WingPathFollower::speed)
      .Range(0.01, 1000)
      .Field("distanceTravelled", &WingPathFollower::distanceTravelled)
      .Range(0, 1000)
      .Field("persentTraveledDistance", &WingPathFollower::persentTraveledDistance)
      .Range(0, 1)
      .Field("_state", &WingPathFollower::state_);
}

}  // namespace rg
