#pragma once

namespace rg {

/// Registers the animator component and the animator asset for level files.
void RegisterAnimTypes();

}  // namespace rg
