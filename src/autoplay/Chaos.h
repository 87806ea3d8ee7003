#pragma once
#include <functional>
#include <string>
#include <vector>

#include "autoplay/Goal.h"
#include "platform/core/Ref.h"

namespace rg {

class Bot;
class SceneNode;

/// Where a careless player holds a carried thing for a while without letting go: the box's
/// opening, the dish. Each subsystem's bot/ folder names its own.
using CarelessPlaces = std::function<std::vector<Ref<SceneNode>>(Bot& bot)>;

/// The careless player between the bot's goals: after a goal is done it may wander with the
/// stick (letting go of it mid-move, tapping interact at random moments), tap for nothing,
/// hold what it carries over the box or the dish, open and close the level menu, swipe on
/// the screen or just wait. Every choice comes from the bot's careless generator, so a seed
/// plays the same interludes again.
class Chaos {
 public:
  /// The careless goals to play before the plan goes on; often none.
  GoalList Interlude(Bot& bot);

  /// Sets the places called `name`, replacing those registered before under that name.
  static void RegisterPlaces(const std::string& name, CarelessPlaces places);
};

}  // namespace rg
