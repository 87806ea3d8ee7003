#pragma once

namespace rg {

/// Registers the bot's plans for frying (`FryCutlet`) and laying a stack on the dish
/// (`PutStackSalamiOnPlate`).
void RegisterFryAndStackPlans();

}  // namespace rg
