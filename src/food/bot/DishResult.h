#pragma once
#include <string>
#include <vector>

namespace rg {

class Bot;

/// The cooking result: the dish holds the foods the recipe puts on it, in the recipe's
/// order, each on the plate within its rim and each stage's foods above the last stage's.
/// Adds nothing in a level without a dish.
void CheckDishResult(Bot& bot, std::vector<std::string>& wrong);

}  // namespace rg
