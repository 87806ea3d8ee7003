#pragma once

namespace rg {

/// Registers the chain solver for level files. Idempotent.
void RegisterSolverTypes();

}  // namespace rg
