#pragma once

namespace rg {

/// Registers the bot's plan for grating cheese over the dish (`GrateCheese`).
void RegisterGratingPlans();

}  // namespace rg
