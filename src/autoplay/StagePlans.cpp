/*
 * Keeps the plans in one map shared by the program; a pointer from Find stays good until its stage
 * is unregistered.
 */
#include "autoplay/StagePlans.h"

#include <map>

namespace rg {

namespace {
std::map<ControllerScene::Stage, StagePlan>& Plans() {
  // Created on first use, so registering works even during static initialization.
  static std::map<ControllerScene::Stage, StagePlan> plans;
  return plans;
}
}  // namespace

void StagePlans::Register(ControllerScene::Stage stage, StagePlan plan) { Plans()[stage] = std::move(plan); }

const StagePlan* StagePlans::Find(ControllerScene::Stage stage) {
  auto it = Plans().find(stage);
  return it == Plans().end() ? nullptr : &it->second;
}

void StagePlans::Unregister(ControllerScene::Stage stage) { Plans().erase(stage); }

}  // namespace rg
