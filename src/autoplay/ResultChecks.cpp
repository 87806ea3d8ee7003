/*
 * Keeps result checks by name and runs them in name order on one shared list, so a later check
 * sees what earlier ones added.
 */
#include "autoplay/ResultChecks.h"

#include <map>

namespace rg {

namespace {
std::map<std::string, ResultCheck>& Checks() {
  static std::map<std::string, ResultCheck> checks;
  return checks;
}
}  // namespace

void ResultChecks::Register(const std::string& name, ResultCheck check) { Checks()[name] = std::move(check); }

std::vector<std::string> ResultChecks::Check(Bot& bot) {
  std::vector<std::string> wrong;
  for (const auto& [name, check] : Checks()) check(bot, wrong);
  return wrong;
}

}  // namespace rg
