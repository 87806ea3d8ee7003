#pragma once

namespace rg {

/// Registers the food subsystem's components and enumerations with the level loader.
void RegisterFoodTypes();

}  // namespace rg
