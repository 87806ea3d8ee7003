#pragma once

namespace rg {

/// Registers the movable objects' components, their level-data fields and the protocol's
/// enums for level files. Register the level flow first: objects name their stage.
void RegisterMovableTypes();

}  // namespace rg
