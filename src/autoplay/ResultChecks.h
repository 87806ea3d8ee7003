#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rg {

class Bot;

/// Looks at the finished scene and adds what is wrong with its result to `wrong`, one short
/// phrase each ("the dish holds 3 foods, the recipe puts 4"); adds nothing when the scene has
/// nothing of its kind (a packing check in a cooking level).
using ResultCheck = std::function<void(Bot& bot, std::vector<std::string>& wrong)>;

/// The checks the bot runs when a level enters `Finish`, one per kind of result. A check
/// lives in the bot/ folder of the subsystem whose result it reads and is registered with
/// that subsystem's plans.
class ResultChecks {
 public:
  /// Sets the check called `name`, replacing the one registered before under that name.
  static void Register(const std::string& name, ResultCheck check);
  /// What every registered check finds wrong; empty for the right result.
  static std::vector<std::string> Check(Bot& bot);
};

}  // namespace rg
