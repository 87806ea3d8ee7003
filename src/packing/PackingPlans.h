#pragma once
#include "autoplay/Goal.h"

namespace rg {

class Bot;

/// The bot's plan for `FillingBox`: every item into the box, then the soft-ball bag poured
/// over it.
GoalList PlanFillingBox(Bot& bot);
/// The bot's plan for `ClosingBox`: the four wings folded shut, the odd ones first.
GoalList PlanClosingBox(Bot& bot);
/// Registers both plans with the bot.
void RegisterPackingPlans();

}  // namespace rg
