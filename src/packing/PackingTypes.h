#pragma once

namespace rg {

/// Registers the box-packing components and their level-data fields for level files.
/// Register the movable objects and the hand first: wings and the registry build on them.
void RegisterPackingTypes();

}  // namespace rg
