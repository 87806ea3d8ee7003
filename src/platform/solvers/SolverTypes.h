#pragma once

namespace rg {

/// Registers the chain solver and the Bezier path for level files. Idempotent.
void RegisterSolverTypes();

}  // namespace rg
