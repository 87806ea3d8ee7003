#pragma once

namespace rg {

/// Registers the stage model, the level controller and the recipe asset for level files.
void RegisterLevelFlowTypes();

}  // namespace rg
