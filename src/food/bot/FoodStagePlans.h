#pragma once

namespace rg {

/// Registers the bot's plans for the food stages: placing on the board, slicing, and
/// putting the foods on the dish.
void RegisterFoodStagePlans();

}  // namespace rg
