#pragma once

namespace rg {

/// Registers the bot's plan for pouring seeds from the jar (`PourSeeds`).
void RegisterJarPlans();

}  // namespace rg
