/*
 * Ties the names used in level data to the enums, components and members of the movable objects.
 * One function fills EnumTable, then UiMethods, then TypeRegistry, where a component is followed
 * by a chain of its fields and their limits. It keeps nothing itself; the registries hold the
 * result.
 */
#include "movable/MovableTypes.h"

#include "movable/ChainFollower.h"
#include "movable/ContainerSoftBalls.h"
#include "movable/ContainerSoftBallsObject.h"
#include "movable/IMovedObject.h"
#include "movable/MovedObject.h"
#include "movable/PointHint.h"
#include "movable/PointMarkers.h"
#include "movable/PointRelease.h"
#include "movable/SoftBall.h"
#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/UiCall.h"

namespace rg {

// MovedObject, ContainerSoftBalls and ContainerSoftBallsObject name this function as a friend
// because it takes pointers to their private members; a change to its signature must be made there
// too.
void RegisterMovableTypes() {
  EnumTable::Register<MovedState>({{"Active", MovedState::Active}, {"Inactive", MovedState::Inactive}});
  EnumTable::Register<NumberParity>({{"Even", NumberParity::Even}, {"Uneven", NumberParity::Uneven}});
  // An enumerator added to one of these enums needs a row here as well, since the compiler does
  // not check the lists against the enum.
  EnumTable::Register<GripPointState>({{"ReadyToGrab", GripPointState::ReadyToGrab},
                                       {"TryStartGrab", GripPointState::TryStartGrab},
                                       {"Grab", GripPointState::Grab},
                                       {"Raise", GripPointState::Raise},
                                       {"ReadyToRelease", GripPointState::ReadyToRelease},
                                       {"Release", GripPointState::Release},
                                       {"None", GripPointState::None}});
  EnumTable::Register<ChainFollower::State>({{"Rest", ChainFollower::State::Rest},
                                             {"Move", ChainFollower::State::Move},
                                             {"Back", ChainFollower::State::Back}});
  EnumTable::Register<PointHint::State>({{"None", PointHint::State::None},
                                         {"Activate", PointHint::State::Activate},
                                         {"Deactivate", PointHint::State::Deactivate}});
  UiMethods::Register<PointHint>("UpdateOutline", &PointHint::UpdateOutline);

  auto& registry = TypeRegistry::Instance();
  registry.Component<PointGrab>("PointGrab");
  registry.Component<PointRotation>("PointRotation");
  registry.Component<PointMesh>("PointMesh");
  // The quoted name and the member are separate: _currentState goes with currentState_, so the
  // member can be renamed without touching level data, but the string cannot.
  registry.Component<PointHint>("PointHint")
      .Field("outlineColorStandard", &PointHint::outlineColorStandard)
      .Field("_currentState", &PointHint::currentState_);
  registry.Component<MovedObject>("MovedObject").Field("taskForThisObject", &MovedObject::taskForThisObject);
  registry.Component<PointRelease>("PointRelease").Field("_pointViewCamera", &PointRelease::pointViewCamera_);
  registry.Component<SoftBall>("SoftBall");
  // The upper limit of 100 for countPull equals the room Awake reserves in softBalls_.
  registry.Component<ContainerSoftBalls>("ContainerSoftBalls")
      .Base<MovedObject>()
      .Field("softBall", &ContainerSoftBalls::softBall)
      .Check([](const ContainerSoftBalls& bag) {
        // An empty string means the bag passes. This test must come first, as the next one follows
        // the softBall pointer. The literal is wrapped in std::string because a lambda without a
        // stated return type must return the same type throughout.
        if (!bag.softBall) return std::string("a soft-ball bag needs a ball template (a node with a SoftBall)");
        if (!bag.softBall->Root().GetComponentInChildren<SoftBall>(true))
          return "the ball template '" + bag.softBall->Source() + "' has no SoftBall component";
        return std::string();
      })
      .Field("countPull", &ContainerSoftBalls::countPull)
      .Range(0, 100)
      .Field("container", &ContainerSoftBalls::container)
      .Field("_chainFollower", &ContainerSoftBalls::chainFollower_);
  registry.Component<ContainerSoftBallsObject>("ContainerSoftBallsObject")
      .Field("startRaised", &ContainerSoftBallsObject::startRaised);
  // maxDistance, currentDistance and percent are public too but get no entry here.
  registry.Component<ChainFollower>("ChainFollower")
      .Field("ChainLength", &ChainFollower::ChainLength)
      .Range(1, 64)
      .Field("Target", &ChainFollower::Target)
      .Field("Pole", &ChainFollower::Pole)
      .Field("ParentTarget", &ChainFollower::ParentTarget)
      .Field("positionTarget", &ChainFollower::positionTarget)
      .Field("Iterations", &ChainFollower::Iterations)
      .Range(0, 1000)
      .Field("Delta", &ChainFollower::Delta)
      .Range(0, 1)
      .Field("SnapBackStrength", &ChainFollower::SnapBackStrength)
      .Range(0, 1)
      .Field("state", &ChainFollower::state);
}

}  // namespace rg
