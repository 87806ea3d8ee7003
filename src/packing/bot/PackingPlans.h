#pragma once
#include "autoplay/Goal.h"

namespace rg {

class Bot;

/// The bot's plan for `FillingBox`: every item into the box, then the soft-ball bag poured
/// over it.
GoalList PlanFillingBox(Bot& bot);
/// The bot's plan for `ClosingBox`: the four wings folded shut, the odd ones first.
GoalList PlanClosingBox(Bot& bot);
/// The bot's plan for `PaintingBox`: a can from the rack, the box painted in its colour until
/// half its visible faces are covered, the can back in the rack, then the tape roll carried
/// to the taping start and the seam taped (the end of the taping ends the stage).
GoalList PlanPaintingBox(Bot& bot);
/// Registers the plans with the bot.
void RegisterPackingPlans();

}  // namespace rg
