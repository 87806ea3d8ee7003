/*
 * Makes the arm's components readable from level data. Enum values get their text names, three
 * panel methods become callable by name, and each component type is entered in the registry with
 * its fields given as name and member pointer. Nothing is created here: the function only fills
 * shared tables, which whatever loads a level then looks up by string. The strings are therefore
 * the contract with level files, while the C++ names behind them may change freely.
 */
#include "hand/HandTypes.h"

#include "hand/ButtonInteract.h"
#include "hand/ControllerHand.h"
#include "hand/ControllerHandPlatform.h"
#include "hand/ControllerPanelsMoving.h"
#include "hand/ControllerSwipe.h"
#include "hand/Fire.h"
#include "hand/GripPoint.h"
#include "hand/Joint.h"
#include "hand/Joystick3D.h"
#include "hand/Knife.h"
#include "hand/PanelMoving.h"
#include "hand/PhysicsButton.h"
#include "hand/Target.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/UiCall.h"

namespace rg {

// A friend of GripPoint, which is what lets it take the address of a private member below; moving
// that registration into another function would need a new friend declaration.
void RegisterHandTypes() {
  // Each text name is paired by hand with its enumerator, so a new enumerator has no name in level
  // data until it is added to its table here.
  EnumTable::Register<PanelMoving::TypeSurface>(
      {{"Panel", PanelMoving::TypeSurface::Panel}, {"Sphere", PanelMoving::TypeSurface::Sphere}});
  EnumTable::Register<Target::State>(
      {{"MoveObjects", Target::State::MoveObjects}, {"MoveBoxWings", Target::State::MoveBoxWings}});
  EnumTable::Register<GripPoint::AnimationType>({{"Idle", GripPoint::AnimationType::Idle},
                                                 {"Grab", GripPoint::AnimationType::Grab},
                                                 {"GrabEnd", GripPoint::AnimationType::GrabEnd},
                                                 {"GetKnife", GripPoint::AnimationType::GetKnife}});
  EnumTable::Register<Fire::State>({{"Fire", Fire::State::Fire}, {"NotFire", Fire::State::NotFire}});
  EnumTable::Register<Joystick3D::State>(
      {{"None", Joystick3D::State::None}, {"Up", Joystick3D::State::Up}, {"Down", Joystick3D::State::Down}});
  EnumTable::Register<Joystick3D::StateMove>({{"None", Joystick3D::StateMove::None},
                                              {"LookStart", Joystick3D::StateMove::LookStart},
                                              {"Move", Joystick3D::StateMove::Move}});

  // Level events (a spray can's or a tape roll's grab, say) move the target between panels.
  UiMethods::Register<ControllerPanelsMoving>("ActivateForPaintingBox", &ControllerPanelsMoving::ActivateForPaintingBox);
  // The string lacks the "For" of its activating partner; level events must spell it exactly so.
  UiMethods::Register<ControllerPanelsMoving>("DeactivatePaintingBox", &ControllerPanelsMoving::DeactivatePaintingBox);
  UiMethods::Register<ControllerPanelsMoving>("ActivateForScotch", &ControllerPanelsMoving::ActivateForScotch);

  auto& registry = TypeRegistry::Instance();
  // A component's chain lists just the members that level data may set; a public member left out
  // keeps its C++ default when a level is loaded.
  registry.Component<PanelMoving>("PanelMoving")
      .Field("pointScotch", &PanelMoving::pointScotch)
      .Field("borderScotch", &PanelMoving::borderScotch)
      .Field("typeSurface", &PanelMoving::typeSurface);
  registry.Component<ControllerPanelsMoving>("ControllerPanelsMoving")
      .Field("panelMovingTable", &ControllerPanelsMoving::panelMovingTable)
      .Field("pointTargetMovingTable", &ControllerPanelsMoving::pointTargetMovingTable);
  // Range applies to the field named just before it, so the order within the chain matters: 0.1 to
  // 1000 bounds speed, and 0 to 0.4 bounds viewMargin.
  registry.Component<Target>("Target")
      .Field("speed", &Target::speed)
      .Range(0.1, 1000)
      .Field("gripPoint", &Target::gripPoint)
      .Field("localTarget", &Target::localTarget)
      .Field("viewMargin", &Target::viewMargin)
      .Range(0, 0.4)
      .Field("state", &Target::state);
  registry.Component<Joystick3D>("Joystick3D")
      .Field("handler", &Joystick3D::handler)
      .Field("force", &Joystick3D::force);
  registry.Component<ControllerSwipe>("ControllerSwipe").Field("buttonInteract", &ControllerSwipe::buttonInteract);
  // Registered without fields, so that a level can still name these two types.
  registry.Component<PhysicsButton>("PhysicsButton");
  registry.Component<PhysicsButtonChild>("PhysicsButtonChild");
  // Base brings in the fields registered for Button, so Button has to be in the registry already.
  registry.Component<ButtonInteract>("ButtonInteract").Base<Button>();
  registry.Component<ControllerHand>("ControllerHand").Field("gripPoint", &ControllerHand::gripPoint);
  registry.Component<Joint>("Joint").Field("clampAngle", &Joint::clampAngle);
  registry.Component<ControllerHandPlatform>("ControllerHandPlatform")
      .Field("jointMain", &ControllerHandPlatform::jointMain)
      .Field("jointElbow", &ControllerHandPlatform::jointElbow)
      .Field("jointWrist", &ControllerHandPlatform::jointWrist)
      .Field("main", &ControllerHandPlatform::main)
      .Field("elbow", &ControllerHandPlatform::elbow)
      .Field("wrist", &ControllerHandPlatform::wrist)
      .Field("clampMainJoint", &ControllerHandPlatform::clampMainJoint);
  // The lower bound of sightRadius is 0 because that value turns the sight off, while radiusFire
  // stays above zero. A negative sightDrop puts the sight's middle above the gripper. The key
  // "_numberParity" differs from the member's name and must stay as level files write it.
  registry.Component<GripPoint>("GripPoint")
      .Field("knife", &GripPoint::knife)
      .Field("fire", &GripPoint::fire)
      .Field("colorSelectObject", &GripPoint::colorSelectObject)
      .Field("radiusFire", &GripPoint::radiusFire)
      .Range(0.01, 2)
      .Field("sightRadius", &GripPoint::sightRadius)
      .Range(0, 1)
      .Field("sightDrop", &GripPoint::sightDrop)
      .Range(-1, 1)
      .Field("sightDepth", &GripPoint::sightDepth)
      .Range(0, 2)
      .Field("_numberParity", &GripPoint::numberParity_);
  registry.Component<Knife>("Knife").Field("audioClips", &Knife::audioClips);
  registry.Component<Fire>("Fire").Field("audioClip", &Fire::audioClip);
}

}  // namespace rg
