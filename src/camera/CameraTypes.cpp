/*
 * Registers the camera components with the shared type registry under string names. The two
 * specialised view points name PointViewCamera as their base, and ControllerMoveCamera also lists
 * its three view point fields by name.
 */
#include "camera/CameraTypes.h"

#include "camera/ControllerMoveCamera.h"
#include "platform/codec/TypeRegistry.h"

namespace rg {

void RegisterCameraTypes() {
  auto& registry = TypeRegistry::Instance();
  registry.Component<PointViewCamera>("PointViewCamera");
  registry.Component<PointViewCameraCuttingBoard>("PointViewCameraCuttingBoard").Base<PointViewCamera>();
  registry.Component<PointViewCameraDish>("PointViewCameraDish").Base<PointViewCamera>();
  registry.Component<ControllerMoveCamera>("ControllerMoveCamera")
      .Field("pointViewDish", &ControllerMoveCamera::pointViewDish)
      .Field("pointViewCuttingBoard", &ControllerMoveCamera::pointViewCuttingBoard)
      .Field("pointViewFinish", &ControllerMoveCamera::pointViewFinish);
}

}  // namespace rg
