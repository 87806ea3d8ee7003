#pragma once

namespace rg {

/// Registers the game types shared by several subsystems (TransformStart) for level files.
/// Idempotent.
void RegisterCommonTypes();

}  // namespace rg
