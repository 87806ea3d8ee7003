#pragma once
#include "platform/assets/ContentCheck.h"

namespace rg::app {

/// Judges whether a level can be played to its end, from its scene as loaded: the recipe's
/// stages from the starting index on, something in the level that completes each of them,
/// the counts they need, and the channel that broadcasts stages and carries the reports
/// back. A scene without a level controller is judged only when it is in the build list;
/// the stages of a scene outside it that has a goal list are not (its goals play it).
/// Meant as `ContentCheck`'s scene judge.
void JudgeLevelPlayability(const CheckedScene& scene, ContentCheckReport& report);

}  // namespace rg::app
