#pragma once

namespace rg {

/// Registers the camera controller and its viewpoint markers for level files.
void RegisterCameraTypes();

}  // namespace rg
