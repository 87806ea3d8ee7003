#include "movable/MovableTypes.h"

#include "movable/IMovedObject.h"
#include "movable/MovedObject.h"
#include "movable/PointHint.h"
#include "movable/PointMarkers.h"
#include "packing/PointRelease.h"
#include "platform/assets/EnumTable.h"
#include "platform/assets/TypeRegistry.h"

namespace rg {

void RegisterMovableTypes() {
  EnumTable::Register<MovedState>({{"Active", MovedState::Active}, {"Inactive", MovedState::Inactive}});
  EnumTable::Register<NumberParity>({{"Even", NumberParity::Even}, {"Uneven", NumberParity::Uneven}});
  EnumTable::Register<GripPointState>({{"ReadyToGrab", GripPointState::ReadyToGrab},
                                       {"TryStartGrab", GripPointState::TryStartGrab},
                                       {"Grab", GripPointState::Grab},
                                       {"Raise", GripPointState::Raise},
                                       {"ReadyToRelease", GripPointState::ReadyToRelease},
                                       {"Release", GripPointState::Release},
                                       {"None", GripPointState::None}});
  EnumTable::Register<PointHint::State>({{"None", PointHint::State::None},
                                         {"Activate", PointHint::State::Activate},
                                         {"Deactivate", PointHint::State::Deactivate}});

  auto& registry = TypeRegistry::Instance();
  registry.Component<PointGrab>("PointGrab");
  registry.Component<PointRotation>("PointRotation");
  registry.Component<PointMesh>("PointMesh");
  registry.Component<PointHint>("PointHint")
      .Field("outlineColorStandard", &PointHint::outlineColorStandard)
      .Field("_currentState", &PointHint::_currentState);
  registry.Component<MovedObject>("MovedObject").Field("taskForThisObject", &MovedObject::taskForThisObject);
  // The release point belongs to the packing subsystem; it is registered here until that
  // subsystem has a registration of its own.
  registry.Component<PointRelease>("PointRelease").Field("_pointViewCamera", &PointRelease::_pointViewCamera);
}

}  // namespace rg
