#pragma once

namespace rg {

/// Registers the impulse and sphere-description utilities for level files.
void RegisterUtilsTypes();

}  // namespace rg
