#pragma once

namespace rg {

/// Registers the camera, mesh, material, light and outline types for level files. Idempotent.
void RegisterRenderTypes();

}  // namespace rg
