#pragma once

namespace rg::app {

/// Registers every component, asset and enum type that level files may name: the engine
/// facilities' and the game subsystems'. Idempotent; call it before loading content.
void RegisterAllTypes();

}  // namespace rg::app
